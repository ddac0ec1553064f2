/*
 * Rebuilds from a page's HTML the request body a browser would post. Reading goes top down: the
 * first post form is cut out of the page, its controls are collected in page order with the values
 * they start with, and entities are decoded on the way. The result owns its strings, so a page
 * read once can be searched and encoded again with other overrides. Regular expressions do the
 * reading, which relies on a tag ending at its first '>': an attribute value has to carry that
 * character as an entity.
 */
#pragma once

// A player's pick page as a browser sees its form: the fields it would send
// as they stand, so a test or the load benchmark can change a few of them
// and post the rest as the page gave them (the token, the hidden bases).
// Only the markup the page itself writes needs reading: one form, inputs,
// selects with options.

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace kestrel::picktest {

// Numeric references are decoded in one pass, then the named ones, with &amp; left to the end so
// that "&amp;lt;" comes out as the text "&lt;" and not as "<".
inline QString HtmlUnescape(QString s)
{
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    QString out;
    qsizetype from = 0;
    for (auto it = numeric.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(s).mid(from, m.capturedStart() - from);
        bool ok = false;
        // The x decides the base: "&#39;" and "&#x27;" both give an apostrophe. Digits that don't
        // fit the base, as in "&#3A;", or a number too big for a uint leave ok false, and the text
        // stays as it was.
        const uint code = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
        out += ok ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1) : m.captured();
        from = m.capturedEnd();
    }
    out += QStringView(s).mid(from);
    out.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

// The attributes of one tag ("<input type=radio name=g1 checked>").
inline std::vector<std::pair<QString, std::optional<QString>>> TagAttributes(const QString& tag)
{
    static const QRegularExpression attr(
        QStringLiteral(R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))?)re"));
    std::vector<std::pair<QString, std::optional<QString>>> out;
    // Skips the tag's own name, which the pattern would otherwise take for an attribute. When
    // nothing ends the name, the search starts at the end of the tag and finds nothing.
    const qsizetype nameEnd = tag.indexOf(QRegularExpression(QStringLiteral("[\\s/>]")), 1);
    for (auto it = attr.globalMatch(tag, nameEnd < 0 ? tag.size() : nameEnd); it.hasNext();) {
        const auto m = it.next();
        // An attribute without a value, such as checked, stays nullopt, while value="" gives an
        // empty string: capturedStart tells a group that matched no characters from one that took
        // no part.
        std::optional<QString> value;
        for (int i = 2; i <= 4; ++i)
            if (m.capturedStart(i) >= 0)
                value = HtmlUnescape(m.captured(i));
        out.emplace_back(m.captured(1).toLower(), value);
    }
    return out;
}

// Each radio button is a field of its own, so a group shows up as several entries with the same
// name.
struct FormField {
    QString tag;  // input, select, textarea, button
    QString type; // of an input or button, lower case
    QString name, value;
    bool checked = false; // a radio or checkbox that is checked; an option chosen
    bool disabled = false;
    std::vector<QString> options; // a select's option values
};

struct PageForm {
    QString action, method;
    std::vector<FormField> fields;

    // What a browser sends when the form is submitted as the page gave it:
    // enabled fields with a name, radios and checkboxes only when checked,
    // no button. overrides replace (or add) fields by name, in their order.
    QByteArray Body(const std::vector<std::pair<QString, QString>>& overrides = {}) const
    {
        QUrlQuery q;
        std::vector<QString> done;
        auto overridden = [&](const QString& name) -> const QString* {
            for (const auto& [n, v] : overrides)
                if (n == name)
                    return &v;
            return nullptr;
        };
        for (const FormField& f : fields) {
            if (f.name.isEmpty() || f.disabled || f.tag == QLatin1String("button")
                || (f.tag == QLatin1String("input") && (f.type == QLatin1String("submit") || f.type == QLatin1String("button")
                                                        || f.type == QLatin1String("reset") || f.type == QLatin1String("image"))))
                continue;
            // The override is looked up before the checked test, so a radio group with nothing
            // checked still sends its new value, at the place of its first enabled button. done
            // keeps the group's other buttons from sending it again.
            if (const QString* v = overridden(f.name)) {
                if (std::find(done.begin(), done.end(), f.name) == done.end()) {
                    q.addQueryItem(f.name, *v);
                    done.push_back(f.name);
                }
                continue;
            }
            if ((f.type == QLatin1String("radio") || f.type == QLatin1String("checkbox")) && !f.checked)
                continue;
            q.addQueryItem(f.name, f.value);
        }
        // The overrides still left matched no field that could be sent: new names, and names the
        // page holds only on disabled fields or buttons, go to the end.
        for (const auto& [n, v] : overrides)
            if (std::find(done.begin(), done.end(), n) == done.end())
                q.addQueryItem(n, v);
        // Form encoding: a space is '+', and '+', '&', '=' are escaped.
        QByteArray body;
        for (const auto& [n, v] : q.queryItems(QUrl::FullyDecoded)) {
            if (!body.isEmpty())
                body += '&';
            // Names and values are encoded apart, so an '&' or '=' inside a value can't split the
            // pair. The value "a b+c" goes out as "a%20b%2Bc".
            body += QUrl::toPercentEncoding(n) + '=' + QUrl::toPercentEncoding(v);
        }
        return body;
    }

    // A radio group is found by its checked button, so nullptr can also mean that none is checked.
    // Other fields are found even when disabled or unchecked. The pointer aims into fields and
    // holds only until that vector changes.
    const FormField* Find(const QString& name) const
    {
        for (const FormField& f : fields)
            if (f.name == name && (f.type != QLatin1String("radio") || f.checked))
                return &f;
        return nullptr;
    }
};

// The first form of a page with a post method; nullopt when there is none.
inline std::optional<PageForm> ReadForm(const QString& html)
{
    static const QRegularExpression formOpen(QStringLiteral("<form\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression formClose(QStringLiteral("</form\\s*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression control(QStringLiteral("<(/?fieldset|input|select|textarea|button)\\b[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression option(QStringLiteral("<option\\b[^>]*>([^<]*)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression selectClose(QStringLiteral("</select\\s*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression textareaClose(QStringLiteral("</textarea\\s*>"), QRegularExpression::CaseInsensitiveOption);
    for (auto forms = formOpen.globalMatch(html); forms.hasNext();) {
        const auto open = forms.next();
        PageForm form;
        for (const auto& [n, v] : TagAttributes(open.captured())) {
            if (n == QLatin1String("action"))
                form.action = v.value_or(QString());
            else if (n == QLatin1String("method"))
                form.method = v.value_or(QString()).toLower();
        }
        // A form without a method attribute is skipped too: HTML takes it as get, and method is
        // still empty here.
        if (form.method != QLatin1String("post"))
            continue;
        // The search starts after the opening tag; a form that is not closed runs to the end of
        // the page.
        const auto close = formClose.match(html, open.capturedEnd());
        const qsizetype end = close.hasMatch() ? close.capturedStart() : html.size();
        const QString inner = html.mid(open.capturedEnd(), end - open.capturedEnd());
        std::vector<bool> fieldsets; // each open fieldset: disabled
        for (auto it = control.globalMatch(inner); it.hasNext();) {
            const auto m = it.next();
            FormField f;
            f.tag = m.captured(1).toLower();
            if (f.tag == QLatin1String("fieldset")) {
                bool disabled = false;
                for (const auto& attribute : TagAttributes(m.captured()))
                    disabled = disabled || attribute.first == QLatin1String("disabled");
                // Enabled fieldsets are pushed as well, so that each closing tag pops its own:
                // after a disabled fieldset with an enabled one opened and closed inside it, the
                // outer one still disables what follows.
                fieldsets.push_back(disabled);
                continue;
            }
            if (f.tag == QLatin1String("/fieldset")) {
                if (!fieldsets.empty())
                    fieldsets.pop_back();
                continue;
            }
            // Inside a disabled fieldset every control is disabled.
            f.disabled = std::find(fieldsets.begin(), fieldsets.end(), true) != fieldsets.end();
            bool hasValue = false;
            for (const auto& [n, v] : TagAttributes(m.captured())) {
                if (n == QLatin1String("type"))
                    f.type = v.value_or(QString()).toLower();
                else if (n == QLatin1String("name"))
                    f.name = v.value_or(QString());
                else if (n == QLatin1String("value")) {
                    f.value = v.value_or(QString());
                    hasValue = true;
                } else if (n == QLatin1String("checked"))
                    f.checked = true;
                else if (n == QLatin1String("disabled"))
                    f.disabled = true;
            }
            if (f.tag == QLatin1String("input") && f.type.isEmpty())
                f.type = QStringLiteral("text");
            // HTML's value for a checked box or radio button that names none.
            if ((f.type == QLatin1String("radio") || f.type == QLatin1String("checkbox")) && !hasValue)
                f.value = QStringLiteral("on");
            if (f.tag == QLatin1String("select")) {
                const auto stop = selectClose.match(inner, m.capturedEnd());
                const QString body = inner.mid(m.capturedEnd(), (stop.hasMatch() ? stop.capturedStart() : inner.size()) - m.capturedEnd());
                bool chosen = false;
                for (auto o = option.globalMatch(body); o.hasNext();) {
                    const auto om = o.next();
                    // An option without a value attribute sends its text, so the text is the
                    // starting value and the attribute replaces it below.
                    QString value = HtmlUnescape(om.captured(1)).trimmed();
                    bool selected = false;
                    // Only the opening tag is passed on, since words in the option's label would
                    // otherwise be read as attributes.
                    for (const auto& [n, v] : TagAttributes(om.captured().section(QLatin1Char('>'), 0, 0) + QLatin1Char('>'))) {
                        if (n == QLatin1String("value"))
                            value = v.value_or(QString());
                        else if (n == QLatin1String("selected"))
                            selected = true;
                    }
                    f.options.push_back(value);
                    // The first option stands until a selected one turns up. With options 1, 2
                    // (selected) and 3, value goes from 1 to 2 and stays there; with none selected
                    // it remains 1.
                    if ((selected && !chosen) || f.options.size() == 1) {
                        f.value = value;
                        chosen = chosen || selected;
                    }
                }
            } else if (f.tag == QLatin1String("textarea")) {
                const auto stop = textareaClose.match(inner, m.capturedEnd());
                f.value = HtmlUnescape(inner.mid(m.capturedEnd(), (stop.hasMatch() ? stop.capturedStart() : inner.size()) - m.capturedEnd()));
            }
            form.fields.push_back(std::move(f));
        }
        return form;
    }
    return std::nullopt;
}

} // namespace kestrel::picktest
