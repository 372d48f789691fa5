// The small archive behind the golden interchange file: a few hand-picked
// rows per table (every section, an empty one, the rows the joins drop, the
// four layout rows, entries whose invoice is missing, the value forms that
// matter), written as Quarvo.mdb with the Jet writer. Fixed here, so the
// golden file changes only when the exporter does.
#pragma once

#include <string>

namespace testsupport {

// Writes folder/Quarvo.mdb (and folder/golden.sqlite, its source).
void WriteGoldenArchive(const std::string &folder);

} // namespace testsupport
