#pragma once

// A Platform for tests: records every message box, input box, beep, busy
// pointer change and help request; answers from queues the test fills; keeps
// the clipboard in memory; gives a set printer name, a set time and a
// repeatable random sequence. Header-only so every test target can use it.

#include "season/constants.h"
#include "widgets/platform.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace kestrel::test {

struct RecordedMessage {
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    QString title; // as passed; empty means the application's name
    // The title the user would see.
    QString shownTitle() const { return title.isEmpty() ? QString::fromLatin1(ApplicationName) : title; }
};

struct RecordedInput {
    QString prompt;
    QString title;
    QString defaultText;
};

class ScriptedPlatform : public Platform {
public:
    // --- what the test scripts ---
    // Answers for the coming message boxes, in order ("the next question gets No").
    std::deque<MsgAnswer> answers;
    // Replies for the coming input boxes; an empty reply is a cancel.
    std::deque<QString> inputReplies;
    // Files the coming open-file dialogs choose; an empty one is a cancel.
    std::deque<QString> fileReplies;
    QString printerName = QStringLiteral("Test Printer");
    // The printers installed; empty: the default printer alone, when there is one.
    QStringList printers;
    // The page setups asked for, by printer; each is cancelled.
    QStringList pageSetups;
    QDateTime time = QDateTime(QDate(1995, 9, 3), QTime(13, 0));
    // Values random() returns first (each taken modulo its bound); then a fixed LCG.
    std::deque<std::uint32_t> randomValues;
    std::uint32_t randomState = 12345;

    // Run while each message box is up, before it is answered.
    std::function<void(const RecordedMessage&)> whileShown;

    void answerNext(MsgAnswer a) { answers.push_back(a); }
    void replyNext(const QString& text) { inputReplies.push_back(text); }

    // --- what the test reads ---
    std::vector<RecordedMessage> messages;
    std::vector<RecordedInput> inputs;
    std::vector<HelpTopic> helpOpened;
    // The guide's pages opened for a window (F1).
    QStringList helpPagesOpened;
    // The titles of the open-file dialogs shown.
    QStringList fileDialogs;
    QStringList saveSuggestions; // what each save-file dialog offered
    int beeps = 0;
    int busyDepth = 0;
    int busyCalls = 0;
    int maxBusyDepth = 0;
    // An idle() without a matching busy().
    int unmatchedIdles = 0;
    QString clipboard;
    int clipboardWrites = 0;

    const RecordedMessage* lastMessage() const { return messages.empty() ? nullptr : &messages.back(); }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : messages)
            texts << m.text;
        return texts;
    }
    void clearRecords()
    {
        messages.clear();
        inputs.clear();
        helpOpened.clear();
        helpPagesOpened.clear();
        beeps = 0;
        busyCalls = 0;
        maxBusyDepth = busyDepth;
        unmatchedIdles = 0;
        clipboardWrites = 0;
    }

    // An unscripted box gets the answer that changes least: OK, No, Cancel.
    static MsgAnswer cautiousAnswer(MsgButtons buttons)
    {
        switch (buttons) {
        case MsgButtons::Ok: return MsgAnswer::Ok;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoDefaultNo: return MsgAnswer::No;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel: break;
        }
        return MsgAnswer::Cancel;
    }

    // --- Platform ---
    MsgAnswer messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title = {}) override
    {
        messages.push_back({text, buttons, icon, title});
        if (whileShown)
            whileShown(messages.back());
        if (answers.empty())
            return cautiousAnswer(buttons);
        const MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        inputs.push_back({prompt, title, defaultText});
        if (inputReplies.empty())
            return {};
        QString reply = inputReplies.front();
        inputReplies.pop_front();
        return reply;
    }

    QString openFileName(const QString& title, const QString&, const QString&) override
    {
        fileDialogs << title;
        if (fileReplies.empty())
            return {};
        QString reply = fileReplies.front();
        fileReplies.pop_front();
        return reply;
    }

    // Save-file dialogs take their answers from fileReplies too.
    QString saveFileName(const QString& title, const QString& suggested, const QString&) override
    {
        fileDialogs << title;
        saveSuggestions << suggested;
        if (fileReplies.empty())
            return {};
        QString reply = fileReplies.front();
        fileReplies.pop_front();
        return reply;
    }

    // Folder dialogs take their answers from fileReplies too.
    QString chooseFolder(const QString& title, const QString& folder) override
    {
        fileDialogs << title;
        saveSuggestions << folder;
        if (fileReplies.empty())
            return {};
        QString reply = fileReplies.front();
        fileReplies.pop_front();
        return reply;
    }

    void beep() override { ++beeps; }

    void busy() override
    {
        ++busyCalls;
        ++busyDepth;
        if (busyDepth > maxBusyDepth)
            maxBusyDepth = busyDepth;
    }

    void idle() override
    {
        if (busyDepth == 0)
            ++unmatchedIdles;
        else
            --busyDepth;
    }

    QString defaultPrinterName() override { return printerName; }
    QStringList printerNames() override { return printers.isEmpty() ? Platform::printerNames() : printers; }
    bool pageSetup(const QString& printer, QWidget*) override
    {
        pageSetups << printer;
        return false;
    }
    void openHelp(HelpTopic topic) override { helpOpened.push_back(topic); }
    void openHelpPage(const QString& page) override { helpPagesOpened << page; }
    QDateTime now() override { return time; }

    std::uint32_t random(std::uint32_t bound) override
    {
        if (bound == 0)
            return 0;
        if (!randomValues.empty()) {
            const std::uint32_t v = randomValues.front();
            randomValues.pop_front();
            return v % bound;
        }
        randomState = randomState * 1103515245u + 12345u;
        return (randomState >> 16) % bound;
    }

    QString clipboardText() override { return clipboard; }
    void setClipboardText(const QString& text) override
    {
        clipboard = text;
        ++clipboardWrites;
    }
};

} // namespace kestrel::test
