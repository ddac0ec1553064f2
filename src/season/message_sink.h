#pragma once

#include <QString>

namespace kestrel {

enum class MsgIcon { None, Stop, Exclamation, Question, Information };

// Where the engines send the problems they report. The desktop program shows
// them in message boxes, kestrel-cli writes them to stderr.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(MsgIcon icon, const QString& text) = 0;

protected:
    // Copied only as a whole sink (a test resets its scripted one), never
    // sliced through this interface.
    MessageSink() = default;
    MessageSink(const MessageSink&) = default;
    MessageSink& operator=(const MessageSink&) = default;
};

// A sink that drops everything, for callers that only want the result.
class SilentSink final : public MessageSink {
public:
    void showMessage(MsgIcon, const QString&) override {}
};

} // namespace kestrel
