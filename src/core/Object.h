#pragma once

// Root of our class hierarchy. It carries no run-time type information:
// kinds are told by type codes and kind queries.
class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject() = default;
};
