#include "PresetFileAccess.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Closes its descriptor when it goes, unless closeChecked has closed it already and said
    // whether that went well: for a written file the close may be the first to report a failure.
    class FileDescriptor
    {
    public:
        explicit FileDescriptor (int descriptorToOwn) noexcept : descriptor (descriptorToOwn) {}
        FileDescriptor (FileDescriptor&& other) noexcept : descriptor (std::exchange (other.descriptor, -1)) {}
        ~FileDescriptor() { if (isOpen()) ::close (descriptor); }

        bool isOpen() const noexcept { return descriptor >= 0; }
        int get() const noexcept { return descriptor; }
        bool closeChecked() noexcept { return ::close (std::exchange (descriptor, -1)) == 0; }

    private:
        int descriptor;

        JUCE_DECLARE_NON_COPYABLE (FileDescriptor)
    };

    const char* pathOf (const juce::File& file) { return file.getFullPathName().toRawUTF8(); }

    //==============================================================================================
    // Reading

    bool isPresetSizedRegularFile (const FileDescriptor& input)
    {
        struct stat info {};
        return ::fstat (input.get(), &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maxPresetFileBytes;
    }

    // Reads to the end, but never more than one byte past the limit, so that a file that grew
    // since it was checked is refused too.
    juce::MemoryBlock readWithinLimit (const FileDescriptor& input)
    {
        juce::MemoryBlock content;
        char chunk[16384];

        for (;;)
        {
            const auto got = ::read (input.get(), chunk, sizeof (chunk));

            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return {};
            if (got == 0)
                return content;

            content.append (chunk, static_cast<size_t> (got));

            if (static_cast<juce::int64> (content.getSize()) > maxPresetFileBytes)
                return {};
        }
    }

    //==============================================================================================
    // Writing

    struct NewSibling
    {
        juce::File file;
        FileDescriptor output;
    };

    // A hidden name of a few random letters: short beside any preset name, however long, and never
    // listed as a preset should an interrupted save leave it behind.
    juce::File randomHiddenSiblingOf (const juce::File& file, juce::Random& random)
    {
        juce::String name (".korvid-");

        for (int i = 0; i < 8; ++i)
            name << juce::String::charToString (static_cast<juce::juce_wchar> ('a' + random.nextInt (26)));

        return file.getSiblingFile (name);
    }

    // Created exclusively, so that it never takes over a file that is there already, such as one
    // that another save is writing. 0644 before the umask is what the framework's own files get.
    std::optional<NewSibling> createHiddenSiblingOf (const juce::File& file)
    {
        juce::Random random;

        for (int attempt = 0; attempt < 16; ++attempt)
        {
            auto sibling = randomHiddenSiblingOf (file, random);
            FileDescriptor output (::open (pathOf (sibling), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));

            if (output.isOpen())
                return NewSibling { sibling, std::move (output) };

            if (errno != EEXIST)
                break;
        }

        return std::nullopt;
    }

    // Every byte written and on the disk. A write can be taken into memory and fail only on its
    // way to the disk: the sync and the close are where that shows.
    bool writeWholeAndSync (FileDescriptor& output, const juce::MemoryBlock& content)
    {
        auto* data = static_cast<const char*> (content.getData());
        auto left = content.getSize();

        while (left > 0)
        {
            const auto written = ::write (output.get(), data, left);

            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;

            data += written;
            left -= static_cast<size_t> (written);
        }

        return ::fsync (output.get()) == 0 && output.closeChecked();
    }

    // Makes the rename itself last through a power cut. The new content is in place already, so
    // a failure here does not undo the save.
    void syncFolder (const juce::File& folder)
    {
        const FileDescriptor directory (::open (pathOf (folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC));

        if (directory.isOpen())
            ::fsync (directory.get());
    }
}

juce::MemoryBlock readPresetFileBytes (const juce::File& file)
{
    // What was opened is checked, not the path: a FIFO swapped in after a check by path would
    // hold the message thread until some writer came along. Opened without blocking, a FIFO or
    // device is refused at once.
    const FileDescriptor input (::open (pathOf (file), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));

    if (! input.isOpen() || ! isPresetSizedRegularFile (input))
        return {};

    return readWithinLimit (input);
}

bool writePresetFile (const juce::File& file, const juce::MemoryBlock& content)
{
    // A file never replaces a folder, and nothing here ever removes one.
    if (file == juce::File() || file.isDirectory())
        return false;

    auto sibling = createHiddenSiblingOf (file);

    if (! sibling.has_value())
        return false;

    if (! writeWholeAndSync (sibling->output, content) || std::rename (pathOf (sibling->file), pathOf (file)) != 0)
    {
        ::unlink (pathOf (sibling->file));
        return false;
    }

    syncFolder (file.getParentDirectory());
    return true;
}
