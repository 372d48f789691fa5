// The progress lines for the program that started the exporter.
#include "exporter/ProgressChannel.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace travaso {

namespace {

// Sends each step of a run as one text line to a descriptor, then passes the step on to the
// callbacks that were there before. WithProgressChannel takes the channel that is open at the
// moment of its call, so OpenProgressChannel has to come first.
std::shared_ptr<ProgressChannel> gChannel;

} // namespace

ProgressChannel::ProgressChannel(int fd) : fd_(fd) {}

void ProgressChannel::Report(const char *stage, long done, long total) {
    char line[80];
    const int length = std::snprintf(line, sizeof line, "%s %ld %ld\n", stage, done, total);
    if (length <= 0) return;
    // A write may take only part of the line, so the loop goes on from the first byte not sent.
    for (const char *p = line, *end = line + length; p < end;) {
        const ssize_t written = write(fd_, p, static_cast<size_t>(end - p));
        if (written <= 0) return;
        p += written;
    }
}

void OpenProgressChannel(int fd) {
    // A reader that has gone must not end the export.
    std::signal(SIGPIPE, SIG_IGN);
    gChannel = std::make_shared<ProgressChannel>(fd);
}

void CloseProgressChannel() { gChannel.reset(); }

ExportCallbacks WithProgressChannel(ExportCallbacks callbacks) {
    const std::shared_ptr<ProgressChannel> channel = gChannel;
    if (!channel) return callbacks;
    // The lambda holds its own share of the channel, so callbacks already wrapped outlive
    // CloseProgressChannel.
    callbacks.reading = [channel, reading = callbacks.reading](long rows, long total) {
        channel->Reading(rows, total);
        if (reading) reading(rows, total);
    };
    callbacks.progress = [channel, progress = callbacks.progress](long done, long total) {
        channel->Writing(done, total);
        if (progress) progress(done, total);
    };
    return callbacks;
}

} // namespace travaso
