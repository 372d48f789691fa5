// The engine's service manager: an online backup and its restore, and the
// database properties a migration sets (write mode, shutdown, online).
//
// An empty server name reaches the service manager of the embedded engine on
// this machine; otherwise "server:service_mgr" (server as "host" or
// "host/port"). `StartBackup` asks for a backup of a database into a file
// written by the engine itself, `StartRestore` for a new database made from
// such a file; `Wait` blocks until the service has finished. An error of
// either is thrown from the start or from `Wait`, depending on how soon the
// engine detects it. The password is kept only to attach.
//
// A public header of the client layer: programs include it (nvdb/README.md).
#pragma once

#include <functional>
#include <string>

namespace Firebird {
class IService;
}

namespace NVDB {
namespace fb {
namespace engine {
class ParameterBlock;
}

class Service {
public:
    Service(std::string server, std::string user, std::string password);
    ~Service();
    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;

    void Connect();
    void Disconnect();
    bool Connected() const { return handle_ != nullptr; }

    // database: the path as the engine sees it; backupFile: the file to write.
    // The backup skips garbage collection: it reads every record version
    // once and leaves the database as it found it.
    // skipData: an SQL SIMILAR TO pattern of tables whose rows the backup
    // leaves out (their structure, indices, triggers and grants stay); empty
    // for every row. The backup reports every step.
    void StartBackup(const std::string &database, const std::string &backupFile, const std::string &skipData = "");
    // backupFile: a file written by a backup; database: a file that must not
    // exist yet, created by the engine. The restore reports every step, and
    // `Wait` throws unless its last step was reported: a backup file cut
    // short is otherwise restored in part without an error. With
    // `inactiveIndices` every index is restored inactive: its rows are not
    // sorted into it until an ALTER INDEX ... ACTIVE.
    void StartRestore(const std::string &backupFile, const std::string &database, bool inactiveIndices = false);
    // Blocks until the service has finished; `onLine` (when given) sees each
    // line the service reports, as it comes.
    void Wait(const std::function<void(const std::string &line)> &onLine = {});

    // Database properties, each done at once (no Wait needed).
    // Forced writes on (every page written through to the disk) or off.
    void SetForcedWrites(const std::string &database, bool forced);
    // Single-user shutdown: no new attachment but one of the owner or of
    // SYSDBA; refused (SQLException) while any other attachment is there.
    void ShutdownSingleUser(const std::string &database);
    // Back online from any shutdown.
    void BringOnline(const std::string &database);
    // The server closes the database as soon as its last attachment ends,
    // this once, whatever its LINGER (which stays as it is).
    void CloseWithoutLinger(const std::string &database);

private:
    Firebird::IService *Handle(const char *origin) const;
    // Starts a properties request on `database` with the items `items` adds,
    // and waits for it.
    void Properties(const char *origin, const std::string &database,
                    const std::function<void(engine::ParameterBlock &)> &items);

    std::string server_;
    std::string user_;
    std::string password_;
    Firebird::IService *handle_ = nullptr;
    bool restoring_ = false;
};

} // namespace fb
} // namespace NVDB
