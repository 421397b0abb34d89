// The in-memory registry behind the native tests.
#include "app/registry_memory.h"

#include <ctype.h>
#include <string.h>

#include <map>

// Imitates the Windows registry with a map of keys, each holding named byte strings, so that the
// settings store runs without Windows. Tests fill and inspect the map through the MemoryRegistry
// functions, which pass by the access checks and the log; the Registry functions the store calls
// go through both. All state is static and stays until MemoryRegistryClear. A handle holds the
// key's lookup name, not a pointer to it, so each query or set finds the key anew.
struct MemoryValue {
    RegistryType type;
    // Raw bytes with their own count, so zeros inside are kept and a text includes its terminator.
    std::string data;
};

struct MemoryKey {
    std::map<std::string, MemoryValue> values;  // by lower-case name
};

struct RegistryKeyRecord {
    RegistryRoot root;
    std::string path;  // as opened, for the log
    std::string id;    // the store's lookup name
    RegistryAccess access;
};

static std::map<std::string, MemoryKey> keys;
// Both arrays are indexed by RegistryRoot, whose values are 0 and 1.
static bool refuseWriting[2];
static bool refuseOpening[2];
static int openKeys;
static std::vector<std::string> callLog;

static const char* RootName(RegistryRoot root)
{
    return root == REGISTRY_LOCAL_MACHINE ? "HKLM" : "HKCU";
}

static const char* AccessName(RegistryAccess access)
{
    switch (access) {
    case REGISTRY_QUERY:
        return "query";
    case REGISTRY_SET_VALUE:
        return "set-value";
    case REGISTRY_WRITE:
        return "write";
    case REGISTRY_QUERY_AND_SET:
        return "query-and-set";
    }
    return "?";
}

static std::string Lower(const char* text)
{
    std::string s(text);
    // The cast matters: tolower is undefined for a negative char.
    for (char& c : s)
        c = (char)tolower((unsigned char)c);
    return s;
}

// Registry names ignore case, and a trailing backslash names the same key.
static std::string KeyId(RegistryRoot root, const char* path)
{
    std::string p = Lower(path);
    while (!p.empty() && p.back() == '\\')
        p.pop_back();
    // The root in front keeps equal paths apart: "SOFTWARE\Games\" under the machine root becomes
    // "HKLM\software\games".
    return std::string(RootName(root)) + "\\" + p;
}

static bool CanQuery(RegistryAccess a)
{
    // REGISTRY_WRITE gives no right to query, which is why SaveSettings opens a second key to read
    // the stored score.
    return a == REGISTRY_QUERY || a == REGISTRY_QUERY_AND_SET;
}

static bool CanSet(RegistryAccess a)
{
    return a != REGISTRY_QUERY;
}

void MemoryRegistryClear()
{
    keys.clear();
    refuseWriting[0] = refuseWriting[1] = false;
    refuseOpening[0] = refuseOpening[1] = false;
    // Only the count is reset; handles should be closed before, as closing one later would take it
    // to -1.
    openKeys = 0;
    callLog.clear();
}

void MemoryRegistryRefuseWriting(RegistryRoot root, bool refuse)
{
    refuseWriting[root] = refuse;
}

void MemoryRegistryRefuseOpening(RegistryRoot root, bool refuse)
{
    refuseOpening[root] = refuse;
}

void MemoryRegistryPut(RegistryRoot root, const char* path, const char* name, RegistryType type,
                       const void* data, uint32_t size)
{
    // Creates the key and the value as needed and replaces an old value, type included, even under
    // a refusing root.
    keys[KeyId(root, path)].values[Lower(name)] =
        MemoryValue{type, std::string((const char*)data, size)};
}

void MemoryRegistryPutText(RegistryRoot root, const char* path, const char* name,
                           const char* text)
{
    MemoryRegistryPut(root, path, name, REGISTRY_TEXT, text, (uint32_t)strlen(text) + 1);
}

void MemoryRegistryPutNumber(RegistryRoot root, const char* path, const char* name,
                             uint32_t value)
{
    // Lowest byte first whatever the host's byte order, as QueryNumber reads it: 258 is stored as
    // 2, 1, 0, 0.
    unsigned char bytes[4] = {(unsigned char)value, (unsigned char)(value >> 8),
                              (unsigned char)(value >> 16), (unsigned char)(value >> 24)};
    MemoryRegistryPut(root, path, name, REGISTRY_NUMBER, bytes, 4);
}

// Looks up without creating anything. The pointer leads into the map and is good until
// MemoryRegistryClear.
static const MemoryValue* Find(const std::string& id, const char* name)
{
    auto k = keys.find(id);
    if (k == keys.end())
        return nullptr;
    auto v = k->second.values.find(Lower(name));
    return v == k->second.values.end() ? nullptr : &v->second;
}

bool MemoryRegistryGet(RegistryRoot root, const char* path, const char* name, RegistryType* type,
                       std::string* data)
{
    const MemoryValue* v = Find(KeyId(root, path), name);
    if (!v)
        return false;
    if (type)
        *type = v->type;
    if (data)
        *data = v->data;
    return true;
}

bool MemoryRegistryHas(RegistryRoot root, const char* path, const char* name)
{
    return Find(KeyId(root, path), name) != nullptr;
}

bool MemoryRegistryKeyExists(RegistryRoot root, const char* path)
{
    return keys.count(KeyId(root, path)) != 0;
}

int MemoryRegistryOpenKeys()
{
    return openKeys;
}

const std::vector<std::string>& MemoryRegistryLog()
{
    return callLog;
}

RegistryKey RegistryOpen(RegistryRoot root, const char* path, RegistryAccess access)
{
    std::string id = KeyId(root, path);
    bool exists = keys.count(id) != 0;
    // Opening a missing key would create it, so a root that refuses writing fails that even for a
    // query.
    bool refused = refuseOpening[root] || (refuseWriting[root] && (CanSet(access) || !exists));
    callLog.push_back(std::string(refused ? "open-failed " : "open ") + RootName(root) + " " +
                      path + " " + AccessName(access));
    if (refused)
        return nullptr;
    // Indexing alone adds the empty key, so even an open for reading makes MemoryRegistryKeyExists
    // true.
    if (!exists)
        keys[id];
    openKeys++;
    return new RegistryKeyRecord{root, path, id, access};
}

bool RegistryQuery(RegistryKey key, const char* name, void* buffer, uint32_t* size)
{
    // Logged before the access check, so a query that fails shows in the log too.
    callLog.push_back(std::string("query ") + RootName(key->root) + " " + key->path + " " + name);
    if (!CanQuery(key->access))
        return false;
    const MemoryValue* v = Find(key->id, name);
    if (!v)
        return false;
    // With a 32-byte buffer, 40 bytes of data fail and set *size to 40, while exactly 32 bytes fit
    // and get no terminator added.
    if (v->data.size() > *size) {
        // The real registry leaves the buffer undefined here; scribble on
        // it so that a caller trusting it shows.
        memset(buffer, '9', *size);
        *size = (uint32_t)v->data.size();
        return false;
    }
    memcpy(buffer, v->data.data(), v->data.size());
    *size = (uint32_t)v->data.size();
    return true;
}

bool RegistrySet(RegistryKey key, const char* name, RegistryType type, const void* data,
                 uint32_t size)
{
    callLog.push_back(std::string("set ") + RootName(key->root) + " " + key->path + " " + name);
    if (!CanSet(key->access))
        return false;
    keys[key->id].values[Lower(name)] = MemoryValue{type, std::string((const char*)data, size)};
    return true;
}

void RegistryClose(RegistryKey key)
{
    // The log line reads the handle, so it has to come before the delete; the handle is invalid
    // afterwards.
    callLog.push_back(std::string("close ") + RootName(key->root) + " " + key->path);
    openKeys--;
    delete key;
}
