/*
 * Turns a help topic into the path of its page: Contents gives the guide's first page itself, the
 * others a fixed file name beside it.
 */
#include "widgets/help_location.h"

#include <QDir>
#include <QFileInfo>

namespace kestrel {

QString HelpTopicFile(const QString& helpFile, HelpTopic topic)
{
    const QFileInfo first(helpFile);
    switch (topic) {
    case HelpTopic::Contents:
        return helpFile;
    case HelpTopic::Search:
        return first.dir().filePath(QString::fromLatin1(HelpSearchPage));
    case HelpTopic::HowToUse:
        return first.dir().filePath(QString::fromLatin1(HelpHowToPage));
    }
    return helpFile;
}

} // namespace kestrel
