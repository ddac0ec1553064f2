/*
 * Merges an editor's changes into a season file as it stands at the moment of saving, by comparing
 * three values: the one first shown, the one now wanted and the one in the file. A save takes the
 * season lock, reads the file, asks the plan for its changes, turns them into edits and writes the
 * result while still holding the lock. A conflict without an answer ends the save before anything
 * is written, so the caller can ask and call again with the answers. A second path replaces the
 * whole file under the same lock without merging.
 */
#include "season/merged_save.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kestrel {

namespace {

// Also true for an empty record, which has no character that could differ.
bool AllZeros(const QString& record)
{
    return std::all_of(record.begin(), record.end(), [](QChar c) { return c == u'0'; });
}

// The characters of a field; a record cut short reads as missing there.
QString FieldText(const QString& record, const QString& missing, const RecordField& f)
{
    QString text = record.mid(f.start, f.length);
    // With start 4, length 3 and a record of 5 characters, one character comes from the record and
    // two from missing, beginning at offset 5.
    if (text.size() < f.length)
        text += missing.mid(f.start + text.size(), f.length - text.size());
    return text;
}

// Compares the whole conflict, file value included, so an answer given for an older file value no
// longer matches and the question comes up again. The result points into answers; null means not
// answered yet.
const MergeAnswer* AnswerFor(const std::vector<MergeAnswer>& answers, const MergeConflict& c)
{
    for (const MergeAnswer& a : answers)
        if (a.conflict == c)
            return &a;
    return nullptr;
}

} // namespace

std::vector<RecordField> EvenFields(int count, int width, const std::function<QString(int)>& name)
{
    std::vector<RecordField> fields;
    // Names count from 1 and offsets from 0: count 3 and width 2 give starts 0, 2 and 4.
    for (int i = 1; i <= count; ++i)
        fields.push_back({(i - 1) * width, width, name(i)});
    return fields;
}

std::vector<Edit> MergeChanges(const IniFile& now, const std::vector<FieldChange>& changes,
                               const std::vector<MergeAnswer>& answers, std::vector<MergeConflict>& conflicts)
{
    std::vector<Edit> edits;
    // A later change of the same key builds on the earlier one.
    std::vector<std::pair<QString, std::optional<QString>>> written;
    // Searches from the newest write back, with section and key in lower case. A key deleted
    // earlier in this run gives nullopt here and does not fall back to now.
    auto fileValue = [&](const FieldChange& c) -> std::optional<QString> {
        const QString id = c.section.toLower() + u'\n' + c.key.toLower();
        for (auto it = written.rbegin(); it != written.rend(); ++it)
            if (it->first == id)
                return it->second;
        return now.value(c.section, c.key);
    };
    auto record = [&](const FieldChange& c, std::optional<QString> value) {
        written.emplace_back(c.section.toLower() + u'\n' + c.key.toLower(), value);
        edits.push_back({c.section, c.key, std::move(value)});
    };

    for (const FieldChange& c : changes) {
        const std::optional<QString> file = fileValue(c);
        if (c.fields.empty()) {
            // An empty value reads as no key: a name or an option left blank.
            const QString b = c.base.value_or(QString()), m = c.mine.value_or(QString()), n = file.value_or(QString());
            // Either the user left the value alone, so the file's stands, or the file already
            // holds what the user wants.
            if (b == m || n == m)
                continue;
            if (n != b) {
                // Stores file rather than n, so a missing key and an empty value stay different
                // when answers are matched.
                const MergeConflict conflict{c.section, c.key, -1, c.name, file};
                const MergeAnswer* answer = AnswerFor(answers, conflict);
                if (!answer)
                    conflicts.push_back(conflict);
                if (!answer || !answer->keepMine)
                    continue;
            }
            record(c, c.mine);
            continue;
        }

        const QString base = c.base.value_or(c.missing);
        const QString mine = c.mine.value_or(c.missing);
        // A record cut short reads as missing beyond its end; a written one is whole.
        QString merged = file.value_or(c.missing);
        if (merged.size() < c.missing.size())
            merged += c.missing.mid(merged.size());
        // Kept for the comparison after the loop: filling up a short record is by itself no reason
        // to write it.
        const QString padded = merged;
        for (int i = 0; i < static_cast<int>(c.fields.size()); ++i) {
            const RecordField& f = c.fields[static_cast<std::size_t>(i)];
            const QString b = FieldText(base, c.missing, f);
            const QString m = FieldText(mine, c.missing, f);
            const QString n = FieldText(merged, c.missing, f);
            if (b == m || n == m)
                continue;
            // With base 10 and mine 12, a file value of 10 becomes 12, while 13 is a conflict and
            // stays 13 unless the answer keeps mine.
            if (n != b) {
                const MergeConflict conflict{c.section, c.key, i, f.name, n};
                const MergeAnswer* answer = AnswerFor(answers, conflict);
                if (!answer)
                    conflicts.push_back(conflict);
                if (!answer || !answer->keepMine)
                    continue;
            }
            // Matters when missing is itself shorter than the field's end: the field must still
            // land at its own offset.
            if (merged.size() < f.start + f.length)
                merged = merged.leftJustified(f.start + f.length, u'0');
            merged.replace(f.start, f.length, m);
        }
        // Applies even if no field changed, so an all-zero record found in the file is deleted.
        // Without such a key in the file there is nothing to delete.
        if (c.dropWhenEmpty && AllZeros(merged)) {
            if (file)
                record(c, std::nullopt);
        } else if (merged != padded) {
            record(c, merged);
        }
    }
    return edits;
}

MergedSave SaveMerged(const QString& path, const MergePlan& plan, const std::vector<MergeAnswer>& answers,
                      bool seasonRead, bool makeFolder)
{
    MergedSave out;
    auto fail = [&out](IniResult r) {
        out.status = MergedSave::Status::Failed;
        out.result = std::move(r);
        return out;
    };
    const QString folder = QFileInfo(path).absolutePath();
    // Checked before the folder is made, so a season that has vanished does not get its folder
    // created again.
    if (seasonRead && !QFileInfo::exists(path)) {
        out.status = MergedSave::Status::FileGone;
        return out;
    }
    // A new season's first save makes its folder; the lock lives in it.
    if (makeFolder && !QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return fail(IniResult::failure(QStringLiteral("The folder %1 does not exist and could not be created.").arg(QDir::toNativeSeparators(folder))));

    const SeasonLock lock(path);
    if (!lock)
        return fail(IniResult::failure(lock.error()));
    // Read under the lock: what another writer saved a moment ago is merged into.
    const std::shared_ptr<const IniFile> doc = CachedIniFile(path);
    if (doc->loadState() == IniFile::LoadState::Unreadable)
        return fail(IniResult::failure(doc->loadError()));
    // The file can vanish between the first check and the lock, so the state actually read
    // decides.
    if (seasonRead && doc->loadState() == IniFile::LoadState::Missing) {
        out.status = MergedSave::Status::FileGone;
        return out;
    }
    // The plan and the merge get the same doc, so whatever the plan derives from the file still
    // holds when the edits are built.
    const std::vector<Edit> edits = MergeChanges(*doc, plan(*doc), answers, out.conflicts);
    if (!out.conflicts.empty()) {
        out.status = MergedSave::Status::Conflicts;
        return out;
    }
    IniFile::Rewrite rewritten;
    if (IniResult r = doc->rewrite(edits, rewritten); !r)
        return fail(std::move(r));
    if (!rewritten.changed)
        return out;
    IniResult written = WriteSeasonFile(path, rewritten.pieces,
                                        doc->loadState() == IniFile::LoadState::Read ? &doc->bytes() : nullptr);
    if (!written)
        return fail(std::move(written));
    // The next reader reads the file again; this save is no outside change.
    ForgetIniFile(path);
    out.result = std::move(written);
    return out;
}

// Takes each base from now, so in a merge against that same now the file value equals the base and
// no conflict arises. This relies on a key occurring once in edits: a second edit would be
// compared with the value the first one wrote.
std::vector<FieldChange> ForcedChanges(const IniFile& now, const std::vector<Edit>& edits)
{
    std::vector<FieldChange> changes;
    for (const Edit& e : edits) {
        FieldChange c;
        c.section = e.section;
        c.key = e.key;
        c.base = now.value(e.section, e.key);
        c.mine = e.value;
        changes.push_back(std::move(c));
    }
    return changes;
}

IniResult WriteWholeSeason(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return IniResult::failure(QStringLiteral("The folder %1 does not exist and could not be created.").arg(QDir::toNativeSeparators(folder)));
    const SeasonLock lock(path);
    if (!lock)
        return IniResult::failure(lock.error());
    IniResult r = WriteSeasonFile(path, bytes);
    // Done before the result is looked at, so the cached copy is dropped after a failed write too.
    ForgetIniFile(path);
    return r;
}

} // namespace kestrel
