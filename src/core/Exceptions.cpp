/*
 * Turns an archive failure's cause into a fixed text; causes without a case of their own share the
 * last one.
 */
#include "core/Exceptions.h"

const char* CArchiveException::what() const noexcept {
    switch (m_cause) {
    case endOfFile:
        return "archive: unexpected end of file";
    case badIndex:
        return "archive: bad index";
    case badClass:
        return "archive: bad class";
    case badSchema:
        return "archive: bad schema";
    default:
        return "archive error";
    }
}
