#pragma once

#include "season/message_sink.h"
#include "print/clipboard_access.h"

#include <QDateTime>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QWidget;

class QWidget;

namespace kestrel {

// YesNoDefaultNo: Yes and No with No the default button, for a question
// where Enter should not do the unusual thing.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };
enum class HelpTopic { Contents, Search, HowToUse };

// Everything the program takes from the desktop. QtPlatform is the real one;
// tests use a scripted one that records messages and answers from a queue.
class Platform : public MessageSink, public ClipboardAccess {
public:
    // title empty = the application's name.
    virtual MsgAnswer messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                 const QString& title = {}) = 0;
    // Empty text = cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    virtual void beep() = 0;
    // Nested calls count; the pointer is normal again when every busy() is matched by idle().
    virtual void busy() = 0;
    virtual void idle() = 0;
    // Empty when the system has no default printer.
    virtual QString defaultPrinterName() = 0;
    // Every printer the system offers; without a list of its own a platform
    // knows only its default printer.
    virtual QStringList printerNames()
    {
        const QString d = defaultPrinterName();
        return d.isEmpty() ? QStringList{} : QStringList{d};
    }
    // The standard page setup for that printer; what is chosen there is kept
    // for the run and used by its next jobs. false when it was cancelled
    // (also where a platform offers none).
    virtual bool pageSetup(const QString& printer, QWidget* parent)
    {
        (void)printer, (void)parent;
        return false;
    }
    // The page setup chosen for that printer this run; nullopt: its own.
    virtual std::optional<QPageLayout> pageLayout(const QString& printer)
    {
        (void)printer;
        return std::nullopt;
    }
    virtual void openHelp(HelpTopic topic) = 0;
    virtual QDateTime now() = 0;
    // A random number in 0 .. bound-1, from a generator seeded from the clock.
    virtual std::uint32_t random(std::uint32_t bound) = 0;

    // A question with up to three answers named by their buttons; returns the
    // index of the one chosen. Closing the box chooses the last, so it
    // should be the one that changes least. Without buttons of its own a
    // platform asks Yes/No/Cancel for the first, second and third answer.
    virtual int chooseOne(const QString& text, const QStringList& choices, MsgIcon icon)
    {
        const MsgAnswer a = messageBox(text, choices.size() > 2 ? MsgButtons::YesNoCancel : MsgButtons::YesNo, icon);
        if (a == MsgAnswer::Yes)
            return 0;
        if (a == MsgAnswer::No && choices.size() > 2)
            return 1;
        return static_cast<int>(choices.size()) - 1;
    }

    // The file the user chose in an open-file dialog starting in folder;
    // empty = cancelled (also where a platform offers no such dialog).
    // filter as "Tables (*.csv);;All files (*)".
    virtual QString openFileName(const QString& title, const QString& folder, const QString& filter)
    {
        (void)title, (void)folder, (void)filter;
        return {};
    }

    // The file the user chose in a save-file dialog that offers suggested (a
    // file or a folder); the caller asks before it replaces an existing file.
    // Empty = cancelled (also where a platform offers none).
    virtual QString saveFileName(const QString& title, const QString& suggested, const QString& filter)
    {
        (void)title, (void)suggested, (void)filter;
        return {};
    }

    // The folder the user chose in a folder dialog starting in folder; empty
    // = cancelled (also where a platform offers none).
    virtual QString chooseFolder(const QString& title, const QString& folder)
    {
        (void)title, (void)folder;
        return {};
    }

    // The guide's page for a window, by file name with an optional #anchor
    // (F1); a platform without a guide ignores it.
    virtual void openHelpPage(const QString& page) { (void)page; }

    // MessageSink: a data problem in an OK box.
    void showMessage(MsgIcon icon, const QString& text) override { messageBox(text, MsgButtons::Ok, icon); }
};

// The busy pointer for the lifetime of a scope.
class BusyGuard {
public:
    explicit BusyGuard(Platform& p) : p_(p) { p_.busy(); }
    ~BusyGuard() { p_.idle(); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    Platform& p_;
};

} // namespace kestrel
