#pragma once

#include <juce_core/juce_core.h>

#include <array>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the calling thread honours file permissions even when it runs as root: its
// effective capabilities to override them are set aside (they stay permitted, so they come back
// afterwards). A folder without write permission is then read-only for it as for any user. For a
// thread without those capabilities it changes nothing.
class WithoutPermissionOverride
{
public:
    WithoutPermissionOverride()
    {
        if (! readCapabilities (previous))
            return;

        auto lowered = previous;
        lowered[0].effective &= ~(capabilityBit (CAP_DAC_OVERRIDE) | capabilityBit (CAP_DAC_READ_SEARCH));
        changed = writeCapabilities (lowered);
    }

    ~WithoutPermissionOverride()
    {
        if (changed)
            writeCapabilities (previous);
    }

private:
    using Capabilities = std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3>;

    static constexpr __u32 capabilityBit (int capability) { return 1u << capability; }

    // The kernel's own calls: the C library offers none without libcap. Zero for the process id
    // names the calling thread.
    static bool readCapabilities (Capabilities& data)
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        return syscall (SYS_capget, &header, data.data()) == 0;
    }

    static bool writeCapabilities (const Capabilities& data)
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        return syscall (SYS_capset, &header, data.data()) == 0;
    }

    Capabilities previous {};
    bool changed = false;

    JUCE_DECLARE_NON_COPYABLE (WithoutPermissionOverride)
};
