/*
 * Keeps a report server's job queue in SQLite, together with each job's status history, saved
 * condition schemes and per-user rights. Submit groups concurrent callers: one leading caller
 * writes everything queued in one transaction and gives each job a per-day number, while the
 * others sleep on their own condition variable until their job is written or they are handed the
 * lead. Writes go through db_ under mutex_. In a writable store, reads use a second, query-only
 * connection under readMutex_, so WAL lets them proceed during a write. Reused prepared statements
 * are reset by ResetOnExit, and they are finalized before their connection is closed.
 */
#include "erp/appserver/job_store.h"

#include "platform/text_lines.h"
#include "runtime/datetime.h"
#include "runtime/exceptions.h"

#include <condition_variable>
#include <cstdio>
#include <sqlite3.h>

namespace kvc::erp {
namespace {

// Every statement is IF NOT EXISTS, so opening an existing database applies it again without
// effect. Job numbers are the day as YYYYMMDD followed by six digits, so text order on the primary
// key is also day-then-serial order. job_status rows must name an existing job, which is enforced
// because foreign_keys is switched on.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS jobs (
    job_number    TEXT PRIMARY KEY,
    status        TEXT NOT NULL,
    kind          TEXT NOT NULL,
    program_code  TEXT NOT NULL,
    company_id    TEXT NOT NULL,
    user_id       TEXT NOT NULL,
    database_id   TEXT NOT NULL,
    run_mode      INTEGER NOT NULL,
    start_moment  REAL NOT NULL,
    periodic      INTEGER NOT NULL,
    computer_name TEXT NOT NULL,
    received_at   REAL NOT NULL,
    request       BLOB NOT NULL,
    periodic_json TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS job_status (
    id          INTEGER PRIMARY KEY,
    job_number  TEXT NOT NULL REFERENCES jobs(job_number),
    status      TEXT NOT NULL,
    message     TEXT NOT NULL,
    reported_at REAL NOT NULL,
    recorded_at REAL NOT NULL
);
CREATE TABLE IF NOT EXISTS schemes (
    NCONDITION  TEXT NOT NULL,
    CREATOR     TEXT NOT NULL,
    PROGRAMME   TEXT NOT NULL,
    CREATE_DATE TEXT NOT NULL,
    SCONDITION  TEXT NOT NULL,
    VCONDITION  TEXT NOT NULL,
    PRIMARY KEY (NCONDITION, CREATOR, PROGRAMME)
);
CREATE TABLE IF NOT EXISTS user_rights (
    database_id       TEXT NOT NULL,
    user_id           TEXT NOT NULL,
    program_code      TEXT NOT NULL,
    rights            TEXT NOT NULL,
    rights_value      TEXT NOT NULL,
    restriction       TEXT NOT NULL,
    restriction_items TEXT NOT NULL,
    PRIMARY KEY (database_id, user_id, program_code)
);
)sql";

// The items of a restriction are kept one per line.
std::string JoinLines(const std::vector<std::string>& items) {
    // Every item is followed by a newline, the last included: {"a", "b"} gives "a\nb\n", and no
    // items give an empty string.
    std::string text;
    for (const std::string& item : items) {
        text += item;
        text += '\n';
    }
    return text;
}

// Reads back the text that JoinLines stored in restriction_items.
std::vector<std::string> SplitLines(const std::string& text) {
    const TextLines items = SplitTextLines(text);
    return {items.lines.begin(), items.lines.end()};
}

// One prepared statement; binds count from 1, columns from 0.
class Statement {
public:
    // A length of -1 makes SQLite read the SQL up to its terminator. A failed prepare throws with
    // the connection's current message.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw EInOutError(std::string("Job database: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary string such as dayKey +
        // ":" may be destroyed as soon as Bind returns.
        Check(sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& BindBlob(int index, const std::string& bytes) {
        Check(sqlite3_bind_blob(stmt_, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, std::int64_t number) {
        Check(sqlite3_bind_int64(stmt_, index, number));
        return *this;
    }
    Statement& Bind(int index, double number) {
        Check(sqlite3_bind_double(stmt_, index, number));
        return *this;
    }

    // True while a row is there.
    bool Step() {
        // SQLITE_DONE means no more rows. Any other code, including busy after the 10-second
        // timeout, throws.
        const int result = sqlite3_step(stmt_);
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result != SQLITE_DONE) {
            throw EInOutError(std::string("Job database: ") + sqlite3_errmsg(db_));
        }
        return false;
    }

    std::string Text(int column) const {
        // Reads the column as a blob, so the bytes come back unchanged (the request BLOB included,
        // and any embedded NULs). The byte count is taken after the pointer, and a NULL column
        // gives an empty string.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return data == nullptr
                   ? std::string()
                   : std::string(data, std::size_t(sqlite3_column_bytes(stmt_, column)));
    }
    // Ready for the next use with new bindings.
    void Reset() {
        // Clearing the bindings as well as resetting means a value left from the previous use can
        // never reach the next one.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    std::int64_t Integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    double Real(int column) const { return sqlite3_column_double(stmt_, column); }
    sqlite3_stmt* Raw() const { return stmt_; }

private:
    void Check(int result) {
        if (result != SQLITE_OK) {
            throw EInOutError(std::string("Job database: ") + sqlite3_errmsg(db_));
        }
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Commits when Commit is called; rolls back when left any other way.
class Transaction {
public:
    // IMMEDIATE takes the write lock at BEGIN, so a conflict with another process surfaces here,
    // after the busy timeout, rather than at the first write inside.
    explicit Transaction(sqlite3* db) : db_(db) { Run("BEGIN IMMEDIATE"); }
    // A Transaction left by an exception, or by an early return, rolls back. Errors from ROLLBACK
    // are ignored, so the destructor never throws.
    ~Transaction() {
        if (!done_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // done_ is set only once COMMIT has succeeded; if COMMIT throws, the destructor still rolls
    // back.
    void Commit() {
        Run("COMMIT");
        done_ = true;
    }

private:
    void Run(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw EInOutError(std::string("Job database: ") + sqlite3_errmsg(db_));
        }
    }

    sqlite3* db_;
    bool done_ = false;
};

// The column order here fixes the indices 0 to 13 that ReadJob reads.
constexpr const char* kJobColumns =
    "job_number, status, kind, program_code, company_id, user_id, database_id, run_mode, "
    "start_moment, periodic, computer_name, received_at, request, periodic_json";

// Leaves a reused statement ready for the next caller however the use ended.
class ResetOnExit {
public:
    explicit ResetOnExit(Statement& statement) : statement_(statement) {}
    ~ResetOnExit() { statement_.Reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    Statement& statement_;
};

} // namespace

// Prepared once per writable store and used only inside CommitBatch under mutex_. begin and commit
// are statements here, so a batch prepares no SQL.
struct JobStore::SubmitStatements {
    explicit SubmitStatements(sqlite3* db)
        : begin(db, "BEGIN IMMEDIATE"), commit(db, "COMMIT"),
          // The day's last number, from the key's own index: numbering
          // writes no page of its own.
          last(db, "SELECT max(job_number) FROM jobs WHERE job_number >= ? AND job_number < ?"),
          insert(db, "INSERT INTO jobs (job_number, status, kind, program_code, company_id, "
                     "user_id, database_id, run_mode, start_moment, periodic, computer_name, "
                     "received_at, request, periodic_json) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") {}
    Statement begin;
    Statement commit;
    Statement last;
    Statement insert;
};

// The reads a session makes at launch, prepared once on the connection they
// go through.
struct JobStore::ReadStatements {
    // ?1 to ?3 are numbered parameters, so the '*' arm reuses the same first two bindings. LIMIT 1
    // applies to the union as a whole.
    explicit ReadStatements(sqlite3* db)
        // The program's row, else the row for every program: each arm a
        // lookup in the key's index, where ordering the two rows would
        // build a temporary table for every call.
        : rights(db, "SELECT rights, rights_value, restriction, restriction_items "
                     "FROM user_rights WHERE database_id = ?1 AND user_id = ?2 "
                     "AND program_code = ?3 "
                     "UNION ALL SELECT rights, rights_value, restriction, restriction_items "
                     "FROM user_rights WHERE database_id = ?1 AND user_id = ?2 "
                     "AND program_code = '*' LIMIT 1"),
          schemes(db, "SELECT NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, SCONDITION, "
                      "VCONDITION FROM schemes WHERE CREATOR = ? AND PROGRAMME = ? "
                      "ORDER BY NCONDITION") {}
    Statement rights;
    Statement schemes;
};

// Prepares the statements on first use, on the connection this Reading holds and while its lock is
// held, then keeps them in read_ for later calls.
JobStore::ReadStatements& JobStore::Reading::Statements() {
    if (!*statements) {
        *statements = std::make_unique<ReadStatements>(db);
    }
    return **statements;
}

// Lives on the submitting caller's stack, and the queue holds only its address. job points at
// Submit's own by-value argument.
struct JobStore::PendingSubmit {
    explicit PendingSubmit(JobRecord* job) : job(job) {}

    JobRecord* job;
    std::string number;
    // A non-empty error makes Submit throw it, in place of returning a number.
    std::string error; // empty when stored
    // Both guarded by queueMutex_: written, then wake is signalled, under it.
    bool done = false;
    bool leads = false; // this caller writes the next batch
    std::condition_variable wake;
};

// Holds the rights string "YYYYYYNN", empty value and restriction, and no restriction items.
UserRights DefaultUserRights() {
    return UserRights{"YYYYYYNN", "", "", {}};
}

// Opens the writable store, and creates the file and tables when they are missing.
// Durability::Power syncs on every commit; otherwise WAL with synchronous=NORMAL may lose the last
// commits on power loss, but does not corrupt the file.
JobStore::JobStore(const std::string& path, Durability durability) : path_(path) {
    // mutex_ serialises every use of the connection, so SQLite's own lock
    // around each call would only be taken a second time.
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // Apart from out of memory, a failed open still returns a handle that must be closed.
        // sqlite3_close on a null handle does nothing.
        const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw EInOutError("Cannot open the job database " + path + ": " + reason);
    }
    try {
        sqlite3_busy_timeout(db_, 10000);
        // WAL lets reader_ read committed data while db_ is writing.
        Execute("PRAGMA journal_mode=WAL");
        Execute(durability == Durability::Power ? "PRAGMA synchronous=FULL"
                                                : "PRAGMA synchronous=NORMAL");
        Execute("PRAGMA foreign_keys=ON");
        Execute(kSchema);
        submit_ = std::make_unique<SubmitStatements>(db_);
        // The checkpointer is given the write connection together with the mutex that guards it.
        checkpointer_ = std::make_unique<WalCheckpointer>(path);
        checkpointer_->Attach(db_, mutex_);
        // Opened after the schema exists. query_only then stops this connection from ever writing.
        if (sqlite3_open_v2(path.c_str(), &reader_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            throw EInOutError(reader_ != nullptr ? sqlite3_errmsg(reader_) : "out of memory");
        }
        sqlite3_busy_timeout(reader_, 10000);
        if (sqlite3_exec(reader_, "PRAGMA query_only=1", nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw EInOutError(sqlite3_errmsg(reader_));
        }
    } catch (const EInOutError& error) {
        // Undoes the steps in reverse order. The WAL hook is cleared before the checkpointer is
        // destroyed, so SQLite cannot call into a freed object.
        sqlite3_close(reader_);
        if (checkpointer_) {
            sqlite3_wal_hook(db_, nullptr, nullptr);
            checkpointer_.reset();
        }
        submit_.reset(); // a connection with live statements would not close
        sqlite3_close(db_);
        throw EInOutError("Cannot open the job database " + path + ": " + error.Message());
    }
}

// The read-only store creates no tables, and has no submit statements and no reader_. Submit
// refuses it, and reads go through db_.
JobStore::JobStore(const std::string& path, ForReading) : path_(path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw EInOutError("Cannot open the job database " + path + ": " + reason);
    }
    try {
        sqlite3_busy_timeout(db_, 10000);
        // Fails on a file that opens but has no jobs table, such as an empty or unrelated
        // database.
        Statement jobs(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'jobs'");
        if (!jobs.Step()) {
            throw EInOutError("it holds no job queue");
        }
    } catch (const EInOutError& error) {
        sqlite3_close(db_);
        throw EInOutError(path + " is not a job database: " + error.Message());
    }
}

// Mirrors the constructor's cleanup order: read statements, reader_, WAL hook, checkpointer,
// submit statements, then db_.
JobStore::~JobStore() {
    read_.reset(); // statements before the connection
    sqlite3_close(reader_);
    sqlite3_wal_hook(db_, nullptr, nullptr);
    checkpointer_.reset();
    submit_.reset(); // statements before the connection
    sqlite3_close(db_);
}

// The returned Reading keeps the lock until it is destroyed. A writable store reads through
// reader_ under readMutex_, so reads never wait on mutex_ behind a batch commit. A read-only store
// reads through db_ under mutex_.
JobStore::Reading JobStore::ForRead() const {
    if (reader_ == nullptr) {
        return {std::unique_lock(mutex_), db_, &read_};
    }
    return {std::unique_lock(readMutex_), reader_, &read_};
}

// sqlite3_exec runs every statement in the text, which is how the whole of kSchema is applied in
// one call.
void JobStore::Execute(const char* sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message != nullptr ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw EInOutError(text);
    }
}

// Each waiting caller is woken once: when its job is written, or when it is
// to write the next batch. Waking every waiter after each batch costs a
// context switch per waiter and batch, which on a busy server is most of
// what a submission costs.
std::string JobStore::Submit(JobRecord job) {
    if (!submit_) {
        throw EInOutError("The job database " + path_ + " is open for reading only");
    }
    // mine stays valid: Submit does not return before done is set, and WriteQueued sets it under
    // queueMutex_ after its last use of the batch.
    PendingSubmit mine(&job);
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&mine);
    // committing_ means a leader is writing. This caller then sleeps until its job is written or
    // it is handed the lead.
    if (committing_) {
        mine.wake.wait(lock, [&] { return mine.done || mine.leads; });
    }
    // Not done means either that no leader was active or that this caller has just been made
    // leader.
    if (!mine.done) {
        committing_ = true;
        // Its own batch, then at most one more: the thread that is running
        // writes what queued meanwhile at once, instead of waking one of
        // those callers to do it, and waits for one more commit at most.
        for (int round = 0; round < 2 && !queue_.empty(); ++round) {
            // For example, A arrives alone and writes [A]. If B and C queue during that commit,
            // round two writes [B, C]. If D queues meanwhile, D is handed the lead.
            WriteQueued(lock, mine);
        }
        if (queue_.empty()) {
            committing_ = false;
        } else {
            // committing_ stays true during the handoff, so callers arriving before the new leader
            // wakes still wait.
            queue_.front()->leads = true;
            queue_.front()->wake.notify_one();
        }
    }
    lock.unlock();
    // Thrown after the lock is released, so other submitters are not blocked by the exception.
    if (!mine.error.empty()) {
        throw EInOutError(mine.error);
    }
    return mine.number;
}

// The swap takes the whole queue, which in the first round includes the writer itself. The queue
// lock is released during the commit so that new callers can queue for the next round.
void JobStore::WriteQueued(std::unique_lock<std::mutex>& lock, const PendingSubmit& writer) {
    std::vector<PendingSubmit*> batch;
    batch.swap(queue_);
    lock.unlock();
    CommitBatch(batch);
    lock.lock();
    // Signalled under the lock: a waiter's state lives on its stack, which
    // it leaves only after taking the lock back.
    for (PendingSubmit* pending : batch) {
        pending->done = true;
        // The writer is not woken because it is already running; done is still set for it.
        if (pending != &writer) {
            pending->wake.notify_one();
        }
    }
}

// mutex_ keeps the batch apart from every other write on db_ and from the checkpointer. begun,
// together with the autocommit test, sends ROLLBACK only while a transaction is actually open,
// which SQLite may already have closed after some errors.
void JobStore::CommitBatch(const std::vector<PendingSubmit*>& batch) {
    std::lock_guard lock(mutex_);
    bool begun = false;
    try {
        {
            ResetOnExit reset(submit_->begin);
            submit_->begin.Step();
            begun = true;
        }
        for (PendingSubmit* pending : batch) {
            InsertJob(*pending);
        }
        ResetOnExit reset(submit_->commit);
        submit_->commit.Step();
    } catch (...) {
        // Nothing of the batch is kept, so nothing of it is acknowledged.
        std::string reason = "Job database: the batch could not be written";
        try {
            throw;
        } catch (const std::exception& error) {
            reason = error.what();
        } catch (...) {
        }
        if (begun && sqlite3_get_autocommit(db_) == 0) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        for (PendingSubmit* pending : batch) {
            pending->number.clear();
            // A job's own refusal from InsertJob, such as a day out of numbers, is kept rather
            // than replaced by the batch's reason.
            if (pending->error.empty()) {
                pending->error = reason;
            }
        }
    }
}

// One job inside the batch's transaction. A day out of numbers refuses that
// job alone, before anything of it is written.
void JobStore::InsertJob(PendingSubmit& pending) {
    JobRecord& job = *pending.job;
    int year = 0;
    int month = 0;
    int day = 0;
    // For example, receivedAt on 2024-05-20 gives "20240520". The modulo keeps each field within
    // its width, so the text fits the 16-byte buffer.
    DecodeDate(job.receivedAt, year, month, day);
    char dayText[16];
    std::snprintf(dayText, sizeof dayText, "%04d%02d%02d", year % 10000, month % 100, day % 100);
    const std::string dayKey(dayText);

    std::int64_t next = 1;
    {
        Statement& last = submit_->last;
        ResetOnExit reset(last);
        last.Bind(1, dayKey).Bind(2, dayKey + ":");
        // max() yields one row, which is NULL when the day has no jobs, leaving next at 1. For
        // "20240520000007", the suffix "000007" gives next = 8. Jobs earlier in the same batch are
        // already inserted on this connection, so each job in the batch gets a distinct number.
        if (last.Step() && sqlite3_column_type(last.Raw(), 0) != SQLITE_NULL) {
            next = std::stoll(last.Text(0).substr(dayKey.size())) + 1;
        }
    }
    // Six digits allow at most 999999 jobs per day. The refused job writes nothing, and the rest
    // of the batch still commits.
    if (next > 999999) {
        pending.error = "No job numbers are left for the day " + dayKey;
        return;
    }
    char serial[16];
    // For example, 8 becomes "000008", giving the number "20240520000008".
    std::snprintf(serial, sizeof serial, "%06d", int(next));
    job.jobNumber = dayKey + serial;
    Statement& insert = submit_->insert;
    ResetOnExit reset(insert);
    insert.Bind(1, job.jobNumber)
        .Bind(2, job.status)
        .Bind(3, job.kind)
        .Bind(4, job.programCode)
        .Bind(5, job.companyId)
        .Bind(6, job.userId)
        .Bind(7, job.databaseId)
        .Bind(8, std::int64_t(job.runMode))
        .Bind(9, job.startMoment)
        .Bind(10, std::int64_t(job.periodic ? 1 : 0))
        .Bind(11, job.computerName)
        .Bind(12, job.receivedAt)
        .BindBlob(13, job.request)
        .Bind(14, job.periodicJson);
    insert.Step();
    // Set only after the insert succeeds, and CommitBatch clears it again if the batch rolls back.
    pending.number = job.jobNumber;
}

// Returns false for an unknown job number; the early return rolls back, so no history row is
// written. Otherwise the new status and its history row commit together.
bool JobStore::RecordStatus(const JobStatusRecord& update) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement change(db_, "UPDATE jobs SET status = ? WHERE job_number = ?");
    change.Bind(1, update.status).Bind(2, update.jobNumber).Step();
    if (sqlite3_changes(db_) == 0) {
        return false;
    }
    Statement(db_, "INSERT INTO job_status (job_number, status, message, reported_at, "
                   "recorded_at) VALUES (?, ?, ?, ?, ?)")
        .Bind(1, update.jobNumber)
        .Bind(2, update.status)
        .Bind(3, update.message)
        .Bind(4, update.reportedAt)
        .Bind(5, update.recordedAt)
        .Step();
    transaction.Commit();
    return true;
}

// Reads columns in kJobColumns order, as Statement::Text does, so the request blob is copied byte
// for byte.
JobRecord JobStore::ReadJob(sqlite3_stmt* raw) const {
    auto text = [raw](int column) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(raw, column));
        return data == nullptr ? std::string()
                               : std::string(data, std::size_t(sqlite3_column_bytes(raw, column)));
    };
    JobRecord job;
    job.jobNumber = text(0);
    job.status = text(1);
    job.kind = text(2);
    job.programCode = text(3);
    job.companyId = text(4);
    job.userId = text(5);
    job.databaseId = text(6);
    job.runMode = int(sqlite3_column_int64(raw, 7));
    job.startMoment = sqlite3_column_double(raw, 8);
    job.periodic = sqlite3_column_int64(raw, 9) != 0;
    job.computerName = text(10);
    job.receivedAt = sqlite3_column_double(raw, 11);
    job.request = text(12);
    job.periodicJson = text(13);
    return job;
}

// Sorted by job number, which gives day order and then serial order.
std::vector<JobRecord> JobStore::Jobs() const {
    const Reading reading = ForRead();
    Statement query(
        reading.db,
        (std::string("SELECT ") + kJobColumns + " FROM jobs ORDER BY job_number").c_str());
    std::vector<JobRecord> jobs;
    while (query.Step()) {
        jobs.push_back(ReadJob(query.Raw()));
    }
    return jobs;
}

std::optional<JobRecord> JobStore::FindJob(const std::string& jobNumber) const {
    const Reading reading = ForRead();
    Statement query(
        reading.db,
        (std::string("SELECT ") + kJobColumns + " FROM jobs WHERE job_number = ?").c_str());
    query.Bind(1, jobNumber);
    if (!query.Step()) {
        return std::nullopt;
    }
    return ReadJob(query.Raw());
}

// Ordered by id, which is the order in which the updates were recorded.
std::vector<JobStatusRecord> JobStore::StatusUpdates(const std::string& jobNumber) const {
    const Reading reading = ForRead();
    Statement query(reading.db, "SELECT job_number, status, message, reported_at, recorded_at "
                                "FROM job_status WHERE job_number = ? ORDER BY id");
    query.Bind(1, jobNumber);
    std::vector<JobStatusRecord> updates;
    while (query.Step()) {
        updates.push_back(JobStatusRecord{query.Text(0), query.Text(1), query.Text(2),
                                          query.Real(3), query.Real(4)});
    }
    return updates;
}

// With replace false, an existing scheme with the same name, creator and program is kept, and the
// call returns false.
bool JobStore::SaveScheme(const SchemeRecord& scheme, bool replace) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement(db_, replace ? "INSERT OR REPLACE INTO schemes VALUES (?, ?, ?, ?, ?, ?)"
                           : "INSERT OR IGNORE INTO schemes VALUES (?, ?, ?, ?, ?, ?)")
        .Bind(1, scheme.name)
        .Bind(2, scheme.creator)
        .Bind(3, scheme.program)
        .Bind(4, scheme.createDate)
        .Bind(5, scheme.properties)
        .Bind(6, scheme.values)
        .Step();
    const bool stored = sqlite3_changes(db_) > 0;
    transaction.Commit();
    return stored;
}

// Returns whether a row matched all three key parts.
bool JobStore::DeleteScheme(const std::string& name, const std::string& creator,
                            const std::string& program) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement(db_, "DELETE FROM schemes WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = ?")
        .Bind(1, name)
        .Bind(2, creator)
        .Bind(3, program)
        .Step();
    const bool deleted = sqlite3_changes(db_) > 0;
    transaction.Commit();
    return deleted;
}

// The checks and the update share one transaction, so no other writer can add or remove either
// name in between. An early return rolls back. Renaming a scheme to its own name reports Renamed.
JobStore::RenameOutcome JobStore::RenameScheme(const std::string& creator,
                                               const std::string& program,
                                               const std::string& oldName,
                                               const std::string& newName) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    auto exists = [&](const std::string& name) {
        Statement query(db_, "SELECT 1 FROM schemes WHERE NCONDITION = ? AND CREATOR = ? AND "
                             "PROGRAMME = ?");
        query.Bind(1, name).Bind(2, creator).Bind(3, program);
        return query.Step();
    };
    if (!exists(oldName)) {
        return RenameOutcome::Missing;
    }
    if (oldName != newName && exists(newName)) {
        return RenameOutcome::Taken;
    }
    Statement(db_, "UPDATE schemes SET NCONDITION = ? WHERE NCONDITION = ? AND CREATOR = ? AND "
                   "PROGRAMME = ?")
        .Bind(1, newName)
        .Bind(2, oldName)
        .Bind(3, creator)
        .Bind(4, program)
        .Step();
    transaction.Commit();
    return RenameOutcome::Renamed;
}

// Uses the reused statement, so no SQL is prepared per call. Schemes come back ordered by name.
std::vector<SchemeRecord> JobStore::Schemes(const std::string& creator,
                                            const std::string& program) const {
    Reading reading = ForRead();
    Statement& query = reading.Statements().schemes;
    ResetOnExit reset(query);
    query.Bind(1, creator).Bind(2, program);
    std::vector<SchemeRecord> schemes;
    while (query.Step()) {
        schemes.push_back(SchemeRecord{query.Text(0), query.Text(1), query.Text(2), query.Text(3),
                                       query.Text(4), query.Text(5)});
    }
    return schemes;
}

// Falls back to the user's '*' row when the program has no row of its own, and returns nullopt
// when neither exists.
std::optional<UserRights> JobStore::FindRights(const std::string& database, const std::string& user,
                                               const std::string& program) const {
    Reading reading = ForRead();
    Statement& query = reading.Statements().rights;
    ResetOnExit reset(query);
    query.Bind(1, database).Bind(2, user).Bind(3, program);
    if (!query.Step()) {
        return std::nullopt;
    }
    return UserRights{query.Text(0), query.Text(1), query.Text(2), SplitLines(query.Text(3))};
}

// Replaces the whole row for the key, with the restriction items stored one per line.
void JobStore::SetRights(const std::string& database, const std::string& user,
                         const std::string& program, const UserRights& rights) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement(db_, "INSERT OR REPLACE INTO user_rights VALUES (?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, database)
        .Bind(2, user)
        .Bind(3, program)
        .Bind(4, rights.rights)
        .Bind(5, rights.rightsValue)
        .Bind(6, rights.restriction)
        .Bind(7, JoinLines(rights.restrictionItems))
        .Step();
    transaction.Commit();
}

} // namespace kvc::erp
