// The best games' folder: the store's calls over its files, and the lock.
#include "sdl/best_files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sdl/files.h"
#include "sdl/kept_copy.h"

static const char TABLE_NAME[] = "best.ini";
static const char LOCK_NAME[] = "best.ini.lock";

std::string BestGamesFolder()
{
    return DataFolderPath("best");
}

std::string BestTablePath(const std::string& folder)
{
    return folder + "/" + TABLE_NAME;
}

static BestStoreRead ReadTable(std::string* text, void* user)
{
    const std::string& folder = *(const std::string*)user;
    // One byte more than a table may hold, so that the reader says it is too long.
    switch (ReadWholeFile(BestTablePath(folder), BEST_TABLE_MAX_BYTES + 1, text)) {
    case FILE_READ:
        return BEST_STORE_READ;
    case FILE_MISSING:
        return BEST_STORE_MISSING;
    default:
        return BEST_STORE_UNREADABLE;
    }
}

static bool ReadReplay(const std::string& name, std::string* text, void* user)
{
    const std::string& folder = *(const std::string*)user;
    return ReadWholeFile(folder + "/" + name, REPLAY_MAX_BYTES, text) == FILE_READ;
}

static bool WriteReplay(const std::string& name, const std::string& text, void* user)
{
    const std::string& folder = *(const std::string*)user;
    return WriteFileAtomic(folder + "/" + name, text.data(), text.size());
}

static bool WriteTable(const std::string& text, void* user)
{
    const std::string& folder = *(const std::string*)user;
    return WriteFileAtomic(BestTablePath(folder), text.data(), text.size());
}

static void RemoveReplay(const std::string& name, void* user)
{
    const std::string& folder = *(const std::string*)user;
    unlink((folder + "/" + name).c_str());
}

// Copied to best.ini.bad (or .bad.2, ...), the table staying as it is
// until the new one replaces it whole; moved there only when it cannot be
// copied (no regular file, no permission to read).
static bool KeepTableAside(std::string* where, void* user)
{
    std::string table = BestTablePath(*(const std::string*)user);
    *where = KeepCopy(table);
    if (where->empty() && !IsReadableFile(table))
        *where = MoveAside(table);
    return !where->empty();
}

static BestStore StoreOf(const std::string* folder)
{
    return BestStore{ReadTable,    ReadReplay,     WriteReplay, WriteTable,
                     RemoveReplay, KeepTableAside, (void*)folder};
}

// The folder's lock, held as asked until it is closed; -1 when there is
// none to share (a save makes it) or it cannot be had: the store goes on
// without it.
static int Lock(const std::string& folder, int how)
{
    if (how == LOCK_EX)
        MakeParentDirectories(folder + "/" + LOCK_NAME);
    return LockFile(folder + "/" + LOCK_NAME, how);
}

void ReadBestFiles(const std::string& folder, BestStoreContents* out)
{
    int lock = Lock(folder, LOCK_SH);
    ReadBestStore(StoreOf(&folder), out);
    if (lock >= 0)
        close(lock);
}

bool SaveBestFiles(const std::string& folder, BestTable* own, std::string* keptAside,
                   std::vector<std::string>* failures)
{
    int lock = Lock(folder, LOCK_EX);
    bool saved = SaveBestGames(StoreOf(&folder), own, keptAside, failures);
    if (lock >= 0)
        close(lock);
    return saved;
}
