// The progress of a run for the program that started the exporter, on a file
// descriptor that program passed (--avanzamento-fd): one line per step,
//   lettura N T     N rows of the archive read of about T
//   scrittura N T   N records of the interchange file written of T
// a line at every step the run reports (every thousand rows read, every
// hundred records written: a few hundred thousand short writes for the
// largest archives, next to nothing beside the export). The window and the
// batch mode show their own progress as before; these lines are for a
// program, not for a reader. A write that fails (the reader is gone) is
// dropped.
#pragma once

#include "exporter/Exporter.h"

namespace travaso {

class ProgressChannel {
public:
    explicit ProgressChannel(int fd);

    void Reading(long rows, long total) { Report("lettura", rows, total); }
    void Writing(long done, long total) { Report("scrittura", done, total); }

private:
    void Report(const char *stage, long done, long total);

    int fd_;
};

// Starts the lines on `fd` for the runs that follow in this process.
void OpenProgressChannel(int fd);
// Ends the lines (the descriptor is the caller's to close).
void CloseProgressChannel();

// `callbacks` with their reading and writing steps also sent on the channel
// opened, when there is one.
ExportCallbacks WithProgressChannel(ExportCallbacks callbacks);

} // namespace travaso
