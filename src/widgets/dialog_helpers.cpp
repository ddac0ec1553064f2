#include "dialog_helpers.h"

#include "constants.h"
#include "season_files.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kestrel {

void CenterForm(QWidget& window)
{
    // Qt would size an unsized window at show(); centre what will be shown.
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window.frameGeometry().size();
    const int left = area.left() + std::max(0, (area.width() - size.width()) / 2);
    const int top = area.top() + std::max(0, (area.height() - size.height()) / 2);
    window.move(left, top);
}

QString SeasonName(const AppState& state, MessageSink& sink)
{
    return SeasonName(state.IniFile, state.DefaultIniFile, sink);
}

void AppendSeasonName(QWidget& window, const AppState& state, MessageSink& sink)
{
    window.setWindowTitle(window.windowTitle() + QStringLiteral(" - ") + SeasonName(state, sink));
}

void BeginOpening(QWidget& window, const AppState& state, MessageSink& sink)
{
    CenterForm(window);
    AppendSeasonName(window, state, sink);
}

void FillWeekList(QListWidget& list, int maxWeeks)
{
    for (int week = FirstWeek; week <= maxWeeks; ++week)
        list.addItem(QString::number(week));
}

void WeekDown(QListWidget& list, Platform& platform)
{
    if (list.currentRow() > 0)
        list.setCurrentRow(list.currentRow() - 1);
    else
        platform.beep();
}

void WeekUp(QListWidget& list, Platform& platform)
{
    if (list.currentRow() < list.count() - 1)
        list.setCurrentRow(list.currentRow() + 1);
    else
        platform.beep();
}

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool IsDigitIn(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0' < base;
    if (base == 16)
        return (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    return false;
}

QString WithoutLeadingZeros(QString digits)
{
    int first = 0;
    while (first < digits.size() - 1 && digits[first] == u'0')
        ++first;
    digits.remove(0, first);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

// digits + 1, digits being a decimal number without sign.
QString Increment(QString digits)
{
    int i = digits.size() - 1;
    while (i >= 0 && digits[i] == u'9')
        digits[i--] = u'0';
    if (i < 0)
        digits.prepend(u'1');
    else
        digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

// The magnitude of a "&H"/"&O" number as decimal digits.
QString RadixMagnitude(const QString& text, int start, int base)
{
    // Basic reads these as 32-bit values; wider input keeps its low bits.
    quint32 value = 0;
    for (int i = start; i < text.size() && IsDigitIn(text[i], base); ++i)
        value = value * static_cast<quint32>(base) + static_cast<quint32>(QString(text[i]).toUInt(nullptr, 16));
    const qint64 asSigned = static_cast<qint32>(value);
    return QString::number(asSigned < 0 ? -asSigned : asSigned);
}

QString RoundedMagnitude(const QString& text)
{
    int i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    QString whole, fraction;
    while (i < text.size() && IsAsciiDigit(text[i]))
        whole += text[i++];
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && IsAsciiDigit(text[i]))
            fraction += text[i++];
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return QStringLiteral("0");

    int exponent = 0;
    if (i < text.size() && QStringLiteral("eEdD").contains(text[i])) {
        int j = i + 1;
        int sign = 1;
        if (j < text.size() && (text[j] == u'-' || text[j] == u'+'))
            sign = text[j++] == u'-' ? -1 : 1;
        if (j < text.size() && IsAsciiDigit(text[j])) {
            // Far beyond any box width; only bounds the work.
            constexpr int limit = 1000;
            int magnitude = 0;
            for (; j < text.size() && IsAsciiDigit(text[j]); ++j)
                magnitude = std::min(limit, magnitude * 10 + (text[j].unicode() - u'0'));
            exponent = sign * magnitude;
        }
    }

    const QString digits = whole + fraction;
    const int point = static_cast<int>(whole.size()) + exponent;
    QString integer;
    QChar firstDropped = u'0';
    if (point <= 0) {
        integer = QStringLiteral("0");
        if (point == 0)
            firstDropped = digits[0];
    } else if (point >= digits.size()) {
        integer = digits + QString(point - digits.size(), u'0');
    } else {
        integer = digits.left(point);
        firstDropped = digits[point];
    }
    integer = WithoutLeadingZeros(integer);
    return firstDropped >= u'5' ? Increment(integer) : integer;
}

} // namespace

NormalisedNumber NormaliseNumberText(const QString& text, int maxDigits)
{
    QString compact;
    for (QChar c : text)
        if (!IsBlank(c))
            compact += c;

    QString magnitude;
    if (compact.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive))
        magnitude = RadixMagnitude(compact, 2, 16);
    else if (compact.startsWith(QStringLiteral("&O"), Qt::CaseInsensitive))
        magnitude = RadixMagnitude(compact, 2, 8);
    else if (compact.startsWith(u'&'))
        magnitude = RadixMagnitude(compact, 1, 8);
    else
        magnitude = RoundedMagnitude(compact);

    NormalisedNumber result{magnitude, false};
    if (maxDigits > 0 && magnitude.size() > maxDigits) {
        result.text = magnitude.right(maxDigits);
        result.cut = true;
    }
    return result;
}

void NormaliseNumberBox(QLineEdit& box, int maxDigits, Platform& platform)
{
    const NormalisedNumber n = NormaliseNumberText(box.text(), maxDigits);
    if (box.text() != n.text)
        box.setText(n.text);
    if (n.cut)
        platform.beep();
    box.setCursorPosition(static_cast<int>(n.text.size()));
}

void KeepNumberBoxNormalised(QLineEdit& box, int maxDigits, Platform& platform)
{
    QObject::connect(&box, &QLineEdit::textEdited, &box,
                     [&box, maxDigits, &platform] { NormaliseNumberBox(box, maxDigits, platform); });
}

MsgAnswer AskSaveChanges(Platform& platform, const QString& changeSentence)
{
    return platform.messageBox(changeSentence + QString::fromLatin1(CRLF) + QString::fromLatin1(CRLF)
                                   + QStringLiteral("Do you want to save the changes?"),
                               MsgButtons::YesNoCancel, MsgIcon::Question, QString::fromLatin1(ApplicationName));
}

void ReportSaveFailure(Platform& platform, const QString& what, const QString& file, const QString& reason)
{
    platform.messageBox(what + QStringLiteral(" could not be saved to ") + QDir::toNativeSeparators(file)
                            + QStringLiteral(".") + QString::fromLatin1(CRLF) + QString::fromLatin1(CRLF) + reason,
                        MsgButtons::Ok, MsgIcon::Exclamation);
}

bool MayClose(Platform& platform, bool changed, const QString& changeSentence, const std::function<bool()>& save)
{
    if (!changed)
        return true;
    switch (AskSaveChanges(platform, changeSentence)) {
    case MsgAnswer::Yes: return save ? save() : true;
    case MsgAnswer::No: return true;
    default: return false;
    }
}

} // namespace kestrel
