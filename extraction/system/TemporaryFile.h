// A file under a name of its own, "NAME.<unique>.part" (NAME cut short
// where the whole would be too long for a name), until it is complete and
// put in place under NAME. Made exclusively, so that no other
// run can empty it or rename it away; removed unless it was put in place.
#pragma once

#include "CheckedFile.h"

#include <cstdint>
#include <memory>
#include <string>

class TTemporaryFile {
public:
    explicit TTemporaryFile(const std::string& finalName);
    ~TTemporaryFile();
    TTemporaryFile(TTemporaryFile&& other) noexcept;
    TTemporaryFile& operator=(TTemporaryFile&&) = delete;

    TCheckedFile& File() { return *file_; }
    // Closes it once it is complete, so that many can wait to be put in
    // place without holding a file open each.
    void Close();
    // Closes it and replaces a file of the final name at once, whole for whole.
    void PutInPlace();

private:
    std::string finalName_;
    std::string name_;
    std::unique_ptr<TCheckedFile> file_;  // none once closed
    bool inPlace_ = false;                // or moved away
};
