// The program's failures. Each is raised where it happens and caught only by
// the front ends, which show its message and, where there is one, its
// meaning in English.
#pragma once

#include <exception>
#include <new>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message, std::string meaning = {});
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    // What it means for the file in one plain English sentence, for readers
    // who read no German; empty where the message is English already.
    const std::string& Meaning() const noexcept { return meaning_; }

private:
    std::string message_;
    std::string meaning_;
};

// A file operation failed. Codes 2 to 5 and the unnamed ones are the operating
// system's error numbers as Windows reports them; 100 and 101 are our own.
class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    int ErrorCode() const noexcept { return code_; }

private:
    int code_;
};

class ERangeError : public Exception {
public:
    explicit ERangeError(std::string meaning = {});
};

class EOutOfMemory : public Exception {
public:
    EOutOfMemory();
};

// The output directory has no name to be made under.
class ENoDirectory : public Exception {
public:
    ENoDirectory();
};

// The codes the program names; the operating system's others show as "E/A-Fehler <code>".
namespace IoCode {
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int FileExists = 80;
constexpr int ReadBeyondEnd = 100;
constexpr int DiskFull = 101;
constexpr int NegativeSeek = 131;
}

// The text a user is shown for a failure: the message, with a period appended
// when its last character sorts after '.'.
std::string ShownMessage(const std::string& message);

// Of any failure caught, the shown message and the meaning: its own, or for
// memory that could not be had, EOutOfMemory's, wherever it was asked for;
// for another not of the program's own (none should reach a user), its text
// and that the file was not read whole.
std::string MessageOf(const std::exception& failure);
std::string MeaningOf(const std::exception& failure);

// What `work` returns; memory that it cannot have is EOutOfMemory.
template <class TWork>
auto OutOfMemoryTold(TWork work) -> decltype(work())
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

// The choices of a run do not go together: refused before anything is read.
class EUsage : public Exception {
public:
    using Exception::Exception;
};

// Two inputs would be written to one folder: the run stops before it begins.
class ENameClash : public Exception {
public:
    using Exception::Exception;
};

// The program broke a rule of its own; reported, never acted upon.
class EProgramFault : public Exception {
public:
    explicit EProgramFault(const std::string& what) : Exception("program fault: " + what) {}
};
