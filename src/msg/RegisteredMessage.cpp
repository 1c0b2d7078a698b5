/*
 * Hands out message numbers in order of first use from a map that lasts as long as the process; an
 * empty name gets 0.
 */
#include "msg/RegisteredMessage.h"

#include <map>
#include <string>

UINT RegisterWindowMessage(std::string_view name) {
    static std::map<std::string, UINT, std::less<>> registered;
    if (name.empty())
        return 0;
    auto it = registered.find(name);
    if (it != registered.end())
        return it->second;
    // Entries are never removed, so the size is the next free offset: the third new name gets
    // 0xC002.
    UINT id = WM_REGISTERED_FIRST + static_cast<UINT>(registered.size());
    registered.emplace(std::string(name), id);
    return id;
}
