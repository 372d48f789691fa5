// Service manager: online backup and restore.
#include "nvdb/fb/Service.h"

#include "nvdb/fb/Exceptions.h"
#include "nvdb/fb/internal/Engine.h"

#include <algorithm>
#include <utility>

namespace NVDB {
namespace fb {

// Drives the engine's service manager: each request is packed into a parameter block, started on
// the one attached handle, and its output is then pulled until it ends. Connect must come first,
// since every request gets its interface from Handle, which throws while there is none. Backup and
// restore return once started and leave the waiting to the caller, while the property changes go
// through Properties, which waits itself. StartRestore sets restoring_, and Wait consumes it to
// decide whether the report must contain the restore's closing step.
Service::Service(std::string server, std::string user, std::string password)
    : server_(std::move(server)), user_(std::move(user)), password_(std::move(password)) {}

Service::~Service() {
    if (handle_ == nullptr) return;
    engine::Status status;
    handle_->detach(status.get());
    // Only a failed detach leaves the interface to be released here; the status is otherwise
    // dropped, as a destructor must not throw.
    if (status.Failed()) handle_->release();
}

void Service::Connect() {
    const char *origin = "Service::Connect";
    if (handle_ != nullptr) throw LogicException(origin, "The service manager is already connected");
    engine::ParameterBlock spb(Firebird::IXpbBuilder::SPB_ATTACH);
#ifndef _WIN32
    // The paths of the requests are UTF-8, as the attachment's
    // (fb/internal/FileNames.h).
    spb.Tag(isc_spb_utf8_filename);
#endif
    if (!user_.empty()) spb.String(isc_spb_user_name, user_);
    if (!password_.empty()) spb.String(isc_spb_password, password_);
    const std::string target = server_.empty() ? "service_mgr" : server_ + ":service_mgr";
    engine::Status status;
    Firebird::IService *handle =
        engine::Provider()->attachServiceManager(status.get(), target.c_str(), spb.Length(), spb.Buffer());
    // Check throws before handle_ is assigned, so a refused attach leaves the object unconnected
    // and Connect can be called again.
    status.Check(origin);
    handle_ = handle;
}

void Service::Disconnect() {
    if (handle_ == nullptr) return;
    engine::Status status;
    handle_->detach(status.get());
    // When the engine refuses, handle_ is kept, so Connected stays true and the destructor makes
    // another attempt.
    status.Check("Service::Disconnect");
    handle_ = nullptr; // a successful detach released the interface
}

void Service::StartBackup(const std::string &database, const std::string &backupFile, const std::string &skipData) {
    const char *origin = "Service::StartBackup";
    Firebird::IService *handle = Handle(origin);
    engine::ParameterBlock spb(Firebird::IXpbBuilder::SPB_START);
    // The action tag has to come first in a start block, as it tells the engine how to read the
    // items after it.
    spb.Tag(isc_action_svc_backup);
    spb.String(isc_spb_dbname, database);
    spb.String(isc_spb_bkp_file, backupFile);
    if (!skipData.empty()) spb.String(isc_spb_bkp_skip_data, skipData);
    spb.Int(isc_spb_options, isc_spb_bkp_no_garbage_collect);
    // Without this item the service would not report its steps, and Wait would have no lines to
    // pass on.
    spb.Tag(isc_spb_verbose);
    engine::Status status;
    handle->start(status.get(), spb.Length(), spb.Buffer());
    status.Check(origin);
}

void Service::StartRestore(const std::string &backupFile, const std::string &database, bool inactiveIndices) {
    const char *origin = "Service::StartRestore";
    Firebird::IService *handle = Handle(origin);
    engine::ParameterBlock spb(Firebird::IXpbBuilder::SPB_START);
    spb.Tag(isc_action_svc_restore);
    spb.String(isc_spb_bkp_file, backupFile);
    spb.String(isc_spb_dbname, database);
    // The options are bits of one integer, so the index flag is OR-ed to the create flag instead
    // of being sent as a second item.
    spb.Int(isc_spb_options, isc_spb_res_create | (inactiveIndices ? isc_spb_res_deactivate_idx : 0));
    // Needed for more than display: Wait recognises a complete restore by a line of this verbose
    // report.
    spb.Tag(isc_spb_verbose);
    engine::Status status;
    handle->start(status.get(), spb.Length(), spb.Buffer());
    status.Check(origin);
    // Set only after the start was accepted, so a refused restore does not make a later Wait look
    // for its closing line.
    restoring_ = true;
}

void Service::SetForcedWrites(const std::string &database, bool forced) {
    // The lambda adds just the item that differs; Properties supplies the action and database
    // before it, then starts the request and waits.
    Properties("Service::SetForcedWrites", database, [forced](engine::ParameterBlock &spb) {
        spb.Byte(isc_spb_prp_write_mode, forced ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async);
    });
}

void Service::ShutdownSingleUser(const std::string &database) {
    Properties("Service::ShutdownSingleUser", database, [](engine::ParameterBlock &spb) {
        spb.Byte(isc_spb_prp_shutdown_mode, isc_spb_prp_sm_single);
        // Waits for no one: any other attachment makes the request fail.
        spb.Int(isc_spb_prp_attachments_shutdown, 0);
    });
}

void Service::BringOnline(const std::string &database) {
    Properties("Service::BringOnline", database,
               [](engine::ParameterBlock &spb) { spb.Byte(isc_spb_prp_online_mode, isc_spb_prp_sm_normal); });
}

void Service::CloseWithoutLinger(const std::string &database) {
    Properties("Service::CloseWithoutLinger", database,
               [](engine::ParameterBlock &spb) { spb.Int(isc_spb_options, isc_spb_prp_nolinger); });
}

void Service::Properties(const char *origin, const std::string &database,
                         const std::function<void(engine::ParameterBlock &)> &items) {
    Firebird::IService *handle = Handle(origin);
    engine::ParameterBlock spb(Firebird::IXpbBuilder::SPB_START);
    spb.Tag(isc_action_svc_properties);
    spb.String(isc_spb_dbname, database);
    // The items go in after the action and the database name, and before the block is handed to
    // the engine.
    items(spb);
    engine::Status status;
    handle->start(status.get(), spb.Length(), spb.Buffer());
    status.Check(origin);
    // Waiting here lets an error found after the start reach the caller, though its origin is then
    // Service::Wait. It also ends the request before the handle is used for another.
    Wait();
}

void Service::Wait(const std::function<void(const std::string &line)> &onLine) {
    const char *origin = "Service::Wait";
    Firebird::IService *handle = Handle(origin);
    const unsigned char items[] = {isc_info_svc_line};
    unsigned char answer[1024];
    engine::Status status;
    // The engine's restore ends its report with this step; a restore that
    // stops before it (a file cut short waits for a next volume) left a
    // database in part.
    const std::string lastRestoreStep = "finishing, closing, and going home";
    bool restoreFinished = false;
    const bool restoring = restoring_;
    // Cleared before the first query, so that a Wait that throws does not leave the mark for the
    // next request.
    restoring_ = false;
    // The service hands out its output line by line; an empty line with no
    // more data pending means the work is over.
    for (;;) {
        // Each pass asks for the next piece of output. The answer holds items up to isc_info_end:
        // for a five-character line, the item byte, a length of 5 in two bytes, then the text.
        handle->query(status.get(), 0, nullptr, sizeof items, items, sizeof answer, answer);
        status.Check(origin);
        const unsigned char *p = answer;
        const unsigned char *end = answer + sizeof answer;
        bool gotText = false;
        while (p < end && *p != isc_info_end) {
            const unsigned char item = *p++;
            // These two items carry no length or data. They mean that more output is to come, so
            // they count as text to keep the outer loop going.
            if (item == isc_info_truncated || item == isc_info_data_not_ready) {
                gotText = true;
                continue;
            }
            // Too few bytes remain for a length field, so the rest of this answer is dropped.
            if (end - p < 2) break;
            const std::size_t length = static_cast<std::size_t>(engine::InfoInteger(p, 2));
            p += 2;
            if (item == isc_info_svc_line && length > 0) {
                gotText = true;
                // The reported length is capped at what is left in the buffer, so the string is
                // never built from bytes past its end.
                const std::size_t available = std::min<std::size_t>(length, static_cast<std::size_t>(end - p));
                const std::string line(reinterpret_cast<const char *>(p), available);
                // A search within the line, because the report may put other text around the
                // step's name.
                if (line.find(lastRestoreStep) != std::string::npos) restoreFinished = true;
                // Runs on the calling thread between two queries, so a slow callback delays the
                // next one, and an exception from it leaves Wait at once.
                if (onLine) onLine(line);
            }
            p += length;
        }
        // Reached with no text when the answer held just the end mark or a line of length 0.
        if (!gotText) break;
    }
    // The engine raised no error by this point, so the missing closing line is the only sign of a
    // partial restore. Backups and property requests skip this test.
    if (restoring && !restoreFinished)
        throw LogicException(origin, "The restore ended before its last step: the backup file is incomplete "
                                     "or damaged");
}

Firebird::IService *Service::Handle(const char *origin) const {
    if (handle_ == nullptr) throw LogicException(origin, "The service manager is not connected");
    return handle_;
}

} // namespace fb
} // namespace NVDB
