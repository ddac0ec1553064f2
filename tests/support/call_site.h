#pragma once

// The file and line a test kit helper was called from, so that its failure
// names the test's line. std::source_location would do, but clang 14 cannot
// build libstdc++'s; the builtins behind it work in GCC and clang alike.

namespace kestrel::test {

class CallSite {
public:
    static constexpr CallSite current(const char* file = __builtin_FILE(), int line = __builtin_LINE())
    {
        return CallSite(file, line);
    }
    constexpr const char* file_name() const { return file_; }
    constexpr int line() const { return line_; }

private:
    constexpr CallSite(const char* file, int line) : file_(file), line_(line) {}
    const char* file_;
    int line_;
};

} // namespace kestrel::test
