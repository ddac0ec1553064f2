/*
 * Holds a report as a list of numbered steps and plays it into a ReportOutput in either of two
 * ways, through the numbered call operator or through the named methods. Running one script both
 * ways lets a test compare the results. The script helpers build the steps, and their codes must
 * match the cases in RunByName.
 */
#pragma once

#include "print/report_output.h"

#include <QMetaType>
#include <QString>

#include <utility>
#include <vector>

namespace kestrel::test {

// A report written as data, so test tables can hold whole command sequences.
struct ReportStep {
    // Left non-explicit so that the helpers can return a bare braced list such as {2}, with number
    // 0 and empty text filled in.
    ReportStep(int c, int n = 0, QString t = {}) : command(c), number(n), text(std::move(t)) {}
    int command;
    int number;
    QString text;
};
using ReportScript = std::vector<ReportStep>;

namespace script {
inline ReportStep line(int column, const QString& text) { return {0, column, text}; }
inline ReportStep text(int column, const QString& t) { return {1, column, t}; }
inline ReportStep page() { return {2}; }
inline ReportStep end() { return {3}; }
inline ReportStep font(const QString& name) { return {4, 0, name}; }
inline ReportStep size(int points) { return {5, points}; }
// On and off travel as 1 and 0 in number, and RunByName turns them back with != 0.
inline ReportStep emphasis(bool on) { return {6, on ? 1 : 0}; }
inline ReportStep style7(bool on) { return {7, on ? 1 : 0}; }
inline ReportStep style8(bool on) { return {8, on ? 1 : 0}; }
inline ReportStep right(int twips) { return {9, twips}; }
inline ReportStep down(int twips) { return {10, twips}; }
} // namespace script

// Issues the script by command code, as print procedures written against the
// numbered interface do.
inline void RunByCode(kestrel::ReportOutput& out, const ReportScript& s)
{
    for (const ReportStep& step : s)
        out(step.command, step.number, step.text);
}

// The same through the named methods.
inline void RunByName(kestrel::ReportOutput& out, const ReportScript& s)
{
    for (const ReportStep& st : s) {
        switch (st.command) {
        case 0: out.PrintLine(st.number, st.text); break;
        case 1: out.PrintText(st.number, st.text); break;
        case 2: out.NewPage(); break;
        case 3: out.EndDocument(); break;
        case 4: out.SetFontName(st.text); break;
        case 5: out.SetFontSize(st.number); break;
        case 6: out.SetEmphasis(st.number != 0); break;
        case 7: out.SetStyle7(st.number != 0); break;
        case 8: out.SetStyle8(st.number != 0); break;
        case 9: out.MoveRight(st.number); break;
        case 10: out.MoveDown(st.number); break;
        // A code without a named method goes through the numbered call, so both runners treat it
        // alike.
        default: out(st.command, st.number, st.text); break;
        }
    }
}

} // namespace kestrel::test

// Must stand at global scope, outside the namespace, and lets a script be a QTest data column.
Q_DECLARE_METATYPE(kestrel::test::ReportScript)
