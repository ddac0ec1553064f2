#pragma once

#include "widgets/platform.h"

#include <QRandomGenerator>
#include <QString>

#include <map>
#include <memory>

namespace kestrel {

// The desktop's services through Qt: message and input boxes, the busy
// pointer, the clipboard, the default printer, the user guide in its own
// window, the clock and a clock-seeded random generator.
class frmHelp;

class QtPlatform final : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    // The guide's first page, as the start-up found it; the other help
    // pages are looked for beside it.
    void setHelpFile(const QString& helpFile) { helpFile_ = helpFile; }
    const QString& helpFile() const { return helpFile_; }

    MsgAnswer messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title = {}) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    int chooseOne(const QString& text, const QStringList& choices, MsgIcon icon) override;
    QString openFileName(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& suggested, const QString& filter) override;
    void beep() override;
    void busy() override;
    void idle() override;
    QString defaultPrinterName() override;
    QStringList printerNames() override;
    bool pageSetup(const QString& printer, QWidget* parent) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    std::optional<QPageLayout> pageLayout(const QString& printer) override;
    void openHelp(HelpTopic topic) override;
    void openHelpPage(const QString& page) override;
    QDateTime now() override;
    std::uint32_t random(std::uint32_t bound) override;

    QString clipboardText() override;
    void setClipboardText(const QString& text) override;

private:
    bool helpWindowReady();
    void showHelpWindow();

    int busyDepth_ = 0;
    QString helpFile_;
    QRandomGenerator random_;
    std::unique_ptr<frmHelp> helpWindow_;
    std::map<QString, QPageLayout> pageLayouts_;
};

} // namespace kestrel
