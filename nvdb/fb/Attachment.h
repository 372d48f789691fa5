// An attachment to one Firebird database.
//
// `Attachment` keeps the connection parameters from construction and contacts
// the engine only in `Connect` or `Create`. An empty server name opens the
// database file through the embedded engine on this machine (no server, no
// password check); otherwise the connection string is "server:database",
// where the server may carry a port ("127.0.0.1/3055").
// The password is kept only to attach; no text of this layer contains it.
// Destroying a connected attachment detaches it, ignoring errors; transactions
// and statements on it must be destroyed first.
//
// A public header of the client layer: programs include it (nvdb/README.md).
#pragma once

#include <string>

namespace Firebird {
class IAttachment;
}

namespace NVDB {
namespace fb {

class Attachment {
public:
    // role and charset may be empty: no role, no connection character set.
    Attachment(std::string server, std::string database, std::string user, std::string password,
               std::string role = std::string(), std::string charset = std::string());
    ~Attachment();
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    // Attaches to the existing database. Throws LogicException when already
    // connected, SQLException when the engine refuses.
    void Connect();
    // Creates the database file (SQL dialect 3, the given default character
    // set when not empty, page size 8192) and stays attached to it. Without
    // forced writes the engine leaves flushing to the operating system: much
    // faster for scratch databases (tests, benchmarks), unsafe on power loss.
    void Create(const std::string &defaultCharset = std::string(), bool forcedWrites = true);
    // Detaches; does nothing when not connected. Throws SQLException when
    // the engine refuses (for instance while a transaction is still open).
    void Disconnect();
    // Drops the database file and ends the attachment.
    void Drop();
    bool Connected() const { return handle_ != nullptr; }
    // The page cache the next Connect asks for, in pages (0: the engine's
    // setting). The embedded engine sizes a database's cache when its first
    // attachment opens it, and the cache lives in this process; through a
    // server the server's own setting holds.
    void SetCachePages(int pages) { cachePages_ = pages; }
    // From another thread: the statement this attachment runs now ends with
    // the engine's "operation was cancelled". Does nothing when not
    // connected or when nothing runs.
    void CancelOperation();

    const std::string &Server() const { return server_; }
    const std::string &Database() const { return database_; }
    const std::string &User() const { return user_; }
    // The string handed to the engine: the database, or "server:database".
    std::string ConnectionString() const;

    // For nvdb's own code only: the engine interface, or a LogicException
    // naming `origin` when not connected. Programs never call it: the engine's
    // interfaces are the layer's internals (nvdb/fb/internal/Engine.h).
    Firebird::IAttachment *Handle(const char *origin) const;

private:
    void Attach(bool create, const std::string &defaultCharset, bool forcedWrites);

    std::string server_;
    std::string database_;
    std::string user_;
    std::string password_;
    std::string role_;
    std::string charset_;
    int cachePages_ = 0;
    Firebird::IAttachment *handle_ = nullptr;
};

} // namespace fb
} // namespace NVDB
