#pragma once

#include <QDialog>

class QPushButton;

namespace kestrel {

// The first start, when there is no season yet: the ways in, one button each.
class frmWelcome : public QDialog {
    Q_OBJECT
public:
    enum class Choice { NewSeason32, Import, Sample, Later };
    // seasonFile: where the new season would go.
    explicit frmWelcome(const QString& seasonFile, QWidget* parent = nullptr);
    Choice choice() const { return choice_; }

private:
    Choice choice_ = Choice::Later;
};

} // namespace kestrel
