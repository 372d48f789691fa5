// Attachment to one Firebird database.
#include "nvdb/fb/Attachment.h"

#include "nvdb/fb/Exceptions.h"
#include "nvdb/fb/internal/Engine.h"

#include <utility>

namespace NVDB {
namespace fb {

namespace {
const int kDialect = 3;
const int kPageSize = 8192;
} // namespace

Attachment::Attachment(std::string server, std::string database, std::string user, std::string password,
                       std::string role, std::string charset)
    : server_(std::move(server)), database_(std::move(database)), user_(std::move(user)),
      password_(std::move(password)), role_(std::move(role)), charset_(std::move(charset)) {}

Attachment::~Attachment() {
    if (handle_ == nullptr) return;
    engine::Status status;
    handle_->detach(status.get());
    if (status.Failed()) handle_->release();
}

std::string Attachment::ConnectionString() const { return server_.empty() ? database_ : server_ + ":" + database_; }

void Attachment::Connect() { Attach(false, std::string(), true); }

void Attachment::Create(const std::string &defaultCharset, bool forcedWrites) {
    Attach(true, defaultCharset, forcedWrites);
}

void Attachment::Attach(bool create, const std::string &defaultCharset, bool forcedWrites) {
    const char *origin = create ? "Attachment::Create" : "Attachment::Connect";
    if (handle_ != nullptr) throw LogicException(origin, "The database is already connected");
    engine::ParameterBlock dpb(Firebird::IXpbBuilder::DPB);
#ifndef _WIN32
    // Paths are UTF-8 here (see fb/internal/FileNames.h); without this item
    // the engine would read the path in the process's character set. On
    // Windows the caller passes the ANSI code page.
    dpb.Tag(isc_dpb_utf8_filename);
#endif
    if (!user_.empty()) dpb.String(isc_dpb_user_name, user_);
    if (!password_.empty()) dpb.String(isc_dpb_password, password_);
    if (!role_.empty()) dpb.String(isc_dpb_sql_role_name, role_);
    if (!charset_.empty()) dpb.String(isc_dpb_lc_ctype, charset_);
    // The engine here leaves isc_dpb_num_buffers aside; a configuration
    // item of the attachment's own is taken (the embedded engine only).
    if (cachePages_ > 0 && server_.empty())
        dpb.String(isc_dpb_config, "DefaultDbCachePages=" + std::to_string(cachePages_));
    if (create) {
        dpb.Int(isc_dpb_sql_dialect, kDialect);
        dpb.Int(isc_dpb_page_size, kPageSize);
        if (!defaultCharset.empty()) dpb.String(isc_dpb_set_db_charset, defaultCharset);
        if (!forcedWrites) dpb.Int(isc_dpb_force_write, 0);
    }
    const std::string target = ConnectionString();
    engine::Status status;
    Firebird::IProvider *provider = engine::Provider();
    Firebird::IAttachment *handle =
        create ? provider->createDatabase(status.get(), target.c_str(), dpb.Length(), dpb.Buffer())
               : provider->attachDatabase(status.get(), target.c_str(), dpb.Length(), dpb.Buffer());
    status.Check(origin);
    handle_ = handle;
}

void Attachment::Disconnect() {
    if (handle_ == nullptr) return;
    engine::Status status;
    handle_->detach(status.get());
    status.Check("Attachment::Disconnect");
    handle_ = nullptr; // a successful detach released the interface
}

void Attachment::CancelOperation() {
    Firebird::IAttachment *handle = handle_;
    if (handle == nullptr) return;
    engine::Status status;
    // Refused when nothing runs: that is no error here.
    handle->cancelOperation(status.get(), fb_cancel_raise);
}

void Attachment::Drop() {
    Firebird::IAttachment *handle = Handle("Attachment::Drop");
    engine::Status status;
    handle->dropDatabase(status.get());
    status.Check("Attachment::Drop");
    handle_ = nullptr;
}

Firebird::IAttachment *Attachment::Handle(const char *origin) const {
    if (handle_ == nullptr) throw LogicException(origin, "The database is not connected");
    return handle_;
}

} // namespace fb
} // namespace NVDB
