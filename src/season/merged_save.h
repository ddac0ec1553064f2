#pragma once

// The save every editing window and the import go through: the fields the
// user changed are merged into each record as the file holds it now, read
// under the season lock, so what another window or program saved meanwhile
// is kept. A field changed on both sides is never decided here: the save
// stops and names it, and the caller asks.

#include "storage/ini_file.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kestrel {

// The one edit type: a key to write, or to delete when value is nullopt.
using Edit = IniFile::Edit;

inline Edit WriteEdit(const QString& section, const QString& key, const QString& value)
{
    return {section, key, value};
}
inline Edit DeleteEdit(const QString& section, const QString& key)
{
    return {section, key, std::nullopt};
}

// Characters [start, start + length) of a record that the user changes as
// one thing, with its name in words ("Week 9, game 2 score").
struct RecordField {
    int start = 0;
    int length = 0;
    QString name;
};

// A window's change of one key: the value it showed at opening and the one
// it holds now (nullopt: no key). A record lists its fields; without fields
// the whole value is one field called name.
struct FieldChange {
    QString section, key;
    std::optional<QString> base, mine;
    std::vector<RecordField> fields;
    QString name;
    // What a missing record reads as (a record of zeros).
    QString missing;
    // A record of nothing but zeros is no key at all.
    bool dropWhenEmpty = false;
};

// A field changed in the file since the window opened and in the window too.
struct MergeConflict {
    QString section, key;
    int field = -1; // -1: the whole value
    QString name;
    std::optional<QString> fileValue; // the field as the file held it
    bool operator==(const MergeConflict&) const = default;
};

// The user's answer to a conflict: keep the window's value or the file's.
// It holds while the file keeps the value it was given for.
struct MergeAnswer {
    MergeConflict conflict;
    bool keepMine = false;
};

// The edits that write changes into now, field by field. A conflict without
// an answer goes to conflicts and leaves its field as the file has it.
std::vector<Edit> MergeChanges(const IniFile& now, const std::vector<FieldChange>& changes,
                               const std::vector<MergeAnswer>& answers, std::vector<MergeConflict>& conflicts);

// The changes, worked out from the file as it is now (some depend on it,
// such as the number a new player gets).
using MergePlan = std::function<std::vector<FieldChange>(const IniFile& now)>;

struct MergedSave {
    enum class Status {
        Saved,     // written, or nothing to write
        Conflicts, // nothing written; conflicts says which fields to ask about
        FileGone,  // the file the season was read from is gone: nothing written
        Failed,    // result.error says why
    };
    Status status = Status::Saved;
    IniResult result;
    std::vector<MergeConflict> conflicts;
};

// Merges plan's changes into the file at path under the season lock and
// saves it once. seasonRead tells that the season in use was read from that
// file: then a file that is no longer there is FileGone, never a new file of
// one window's records. Otherwise the file is created, and with makeFolder
// a missing folder first (the user's usual permissions).
MergedSave SaveMerged(const QString& path, const MergePlan& plan, const std::vector<MergeAnswer>& answers,
                      bool seasonRead, bool makeFolder = false);

// The edits as changes that hold whatever the file has now (the import,
// which plans against the file as it is under the lock).
std::vector<FieldChange> ForcedChanges(const IniFile& now, const std::vector<Edit>& edits);

// Writes bytes, a whole season, to path, making its folder first.
IniResult WriteWholeSeason(const QString& path, const QByteArray& bytes);

// Fields of count equal parts of width characters, named name(i) for i = 1 .. count.
std::vector<RecordField> EvenFields(int count, int width, const std::function<QString(int)>& name);

} // namespace kestrel
