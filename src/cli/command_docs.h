#pragma once

// The man pages' generated sections and the bash completion, made from the
// command table.

#include <QString>

namespace kestrel::cli {

// The scdoc source of a man page: template with its @GLOBAL_OPTIONS@,
// @COMMANDS@, @EXIT_STATUS@, @FILES@ and @ENVIRONMENT@ lines filled in.
QString FillManPage(const QString& templateText);

// The bash completion script of kestrel-cli.
QString BashCompletion();

} // namespace kestrel::cli
