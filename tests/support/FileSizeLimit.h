#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <csignal>

#include <sys/resource.h>

// While it lives, no file this process writes can grow past the given size: a write beyond it
// fails part way, as it would on a disk that fills up. The signal such a write raises is ignored
// meanwhile, so that the write fails (EFBIG) instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t maxBytes)
    {
        getrlimit (RLIMIT_FSIZE, &previousLimit);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);

        const rlimit lowered { std::min (maxBytes, previousLimit.rlim_max), previousLimit.rlim_max };
        setrlimit (RLIMIT_FSIZE, &lowered);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previousLimit);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previousLimit {};
    void (*previousHandler) (int) = nullptr;

    JUCE_DECLARE_NON_COPYABLE (FileSizeLimit)
};
