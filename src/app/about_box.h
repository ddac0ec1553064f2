#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kestrel {

// The about box: the program's name, version and description. At start-up
// it is the splash (no caption, no OK button, progress in panPleaseWait);
// from the Help menu a modal dialog titled "About Kestrel".
class frmAbout : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Splash, About };

    explicit frmAbout(Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // Shows text in panPleaseWait and paints it at once.
    void ShowProgress(const QString& text);

private:
    Mode mode_;
    QLabel* panPleaseWait_;
};

} // namespace kestrel
