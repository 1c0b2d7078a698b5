#pragma once

#include "core/String.h"

#include <exception>
#include <string>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "korvexCAD exception"; }
};

// A drawing file that breaks its format; the framework reports it as
// "Unexpected file format.".
class CArchiveException : public CException {
public:
    enum Cause {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema
    };
    explicit CArchiveException(Cause cause) : m_cause(cause) {}
    CArchiveException(Cause cause, CString reason) : m_cause(cause), m_reason(std::move(reason)) {}
    const char* what() const noexcept override;
    Cause m_cause;
    // What the reader met, in words, where it can say ("" otherwise).
    CString m_reason;
};

class CInvalidArgException : public CException {
public:
    const char* what() const noexcept override { return "invalid argument"; }
};

class CFileException : public CException {
public:
    enum Cause { none, genericException, fileNotFound, accessDenied, diskFull, endOfFile };
    CFileException(Cause cause, std::string path, int osError = 0)
        : m_cause(cause), m_path(std::move(path)), m_osError(osError) {}
    const char* what() const noexcept override { return "file error"; }
    Cause m_cause;
    std::string m_path;
    int m_osError;
};
