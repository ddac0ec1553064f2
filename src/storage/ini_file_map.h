#pragma once

#include <cstddef>
#include <memory>

namespace kestrel {

// A file mapped into memory for reading, so that a report reads a large
// season without copying it into a buffer of its own first.
//
// Another program may cut the file short in place while it is mapped; the
// pages past its new end would then kill the process with SIGBUS. A handler
// puts zero pages in their place instead: those bytes read as NULs, and
// cutShort() (and AnyFileMappingCutShort()) tell the reader that what it
// read is not the file as it was.
class FileMapping {
public:
    // The first length bytes of the open file fd; nullptr when it cannot be
    // mapped (an empty file, too many mappings at once, mmap refused), and
    // the caller reads it the ordinary way.
    static std::shared_ptr<const FileMapping> map(int fd, std::size_t length);
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool cutShort() const;

private:
    FileMapping(const char* data, std::size_t size, std::size_t mapped, int slot)
        : data_(data), size_(size), mapped_(mapped), slot_(slot)
    {
    }
    const char* data_;
    std::size_t size_, mapped_;
    int slot_;
};

// Whether any file this process mapped was cut short while mapped, so that
// a command can fail instead of reporting on bytes that were not the file's.
bool AnyFileMappingCutShort();

} // namespace kestrel
