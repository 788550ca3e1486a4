/*
 * Collects what the workers report and turns it into failure lines, a progress line and a summary.
 * An outcome is unset while its file is unfinished, empty after a success, and otherwise the line
 * to show. The mutex guards the counts, the outcomes and the place up to which failures were
 * reported. The width of the progress line is not guarded, so Tick and Finish belong to one
 * thread.
 */
#include "Reporter.h"

#include <cstdio>

TReporter::TReporter(const std::vector<TInputFile>& files, bool showProgress, bool alone)
    : files_(files), showProgress_(showProgress), alone_(alone), outcomes_(files.size())
{
}

void TReporter::PictureWritten(std::uint64_t bytes)
{
    const std::lock_guard lock(mutex_);
    counts_.pictures += 1;
    counts_.bytes += bytes;
}

void TReporter::Succeeded(std::size_t index)
{
    const std::lock_guard lock(mutex_);
    counts_.filesDone += 1;
    counts_.succeeded += 1;
    outcomes_[index] = "";
}

void TReporter::Failed(std::size_t index, const std::string& message, const std::string& meaning)
{
    // Our own English lines have no meaning beside them, and name what they speak of.
    const bool windowsOwn = alone_ && !meaning.empty();
    const std::lock_guard lock(mutex_);
    counts_.filesDone += 1;
    // Otherwise the path goes first, as in "walk.bam: it is not a regular file".
    outcomes_[index] = windowsOwn ? message : files_[index].path + ": " + message;
}

std::vector<std::string> TReporter::FailureLines(bool pastUnfinished)
{
    std::vector<std::string> lines;
    const std::lock_guard lock(mutex_);
    // Goes on where the last call stopped, so no line is given twice, and halts at the first
    // unfinished file to keep the files' order: if file 2 has failed while file 1 still runs, its
    // line waits for file 1. With pastUnfinished such gaps are stepped over.
    for (; reported_ < outcomes_.size() && (outcomes_[reported_] || pastUnfinished); ++reported_) {
        const std::optional<std::string>& failure = outcomes_[reported_];
        if (failure && !failure->empty()) lines.push_back(*failure);
    }
    return lines;
}

void TReporter::Tick()
{
    const std::vector<std::string> lines = FailureLines(false);
    // The progress line ends without a newline, so a failure would be appended to it if it were
    // not cleared first.
    if (!lines.empty()) ShowProgress("");
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    TCounts counts;
    {
        // Copied, so that the workers are not held up while the terminal is written to.
        const std::lock_guard lock(mutex_);
        counts = counts_;
    }
    ShowProgress(ProgressLine(counts));
}

void TReporter::Finish()
{
    ShowProgress("");
    for (const std::string& line : FailureLines(true)) std::fprintf(stderr, "%s\n", line.c_str());
}

std::string TReporter::Summary(const TSettings& settings) const
{
    const std::lock_guard lock(mutex_);
    std::string written = Counted(counts_.pictures, settings.product) + " written to " + settings.outputDirectory;
    if (alone_) return written;
    return std::to_string(counts_.succeeded) + " of " + std::to_string(files_.size()) + " files extracted: " + written;
}

bool TReporter::AnyFailed() const
{
    const std::lock_guard lock(mutex_);
    // Failed raises filesDone alone, so the difference is the number of failures; unfinished files
    // are in neither count.
    return counts_.filesDone > counts_.succeeded;
}

// "12/340 files, 1234 written, 56.7 MB, 0:42 left"; the estimate once a file is done.
std::string TReporter::ProgressLine(const TCounts& counts) const
{
    char line[160];
    int length =
        std::snprintf(line, sizeof line, "%zu/%zu files, %llu written, %.1f MB", counts.filesDone, files_.size(),
                      static_cast<unsigned long long>(counts.pictures), static_cast<double>(counts.bytes) / 1e6);
    if (counts.filesDone > 0 && counts.filesDone < files_.size()) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        // The time so far for each finished file, times the files left: 12 of 340 done in 60 s
        // gives 60 * 328 / 12 = 1640 s, shown as 27:20.
        const auto left = static_cast<long>(elapsed * static_cast<double>(files_.size() - counts.filesDone) /
                                            static_cast<double>(counts.filesDone));
        std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length), ", %ld:%02ld left", left / 60,
                      left % 60);
    }
    return line;
}

// Rewrites the progress line in place; an empty one clears it.
void TReporter::ShowProgress(const std::string& line)
{
    if (!showProgress_ || (line.empty() && progressWidth_ == 0)) return;
    // Spaces cover the rest of a longer line before: 4 of them when 36 characters follow 40.
    const std::size_t padding = progressWidth_ > line.size() ? progressWidth_ - line.size() : 0;
    std::fprintf(stderr, "\r%s%*s", line.c_str(), static_cast<int>(padding), "");
    // Back to the first column, or what is printed next would stand after the spaces.
    if (line.empty()) std::fputc('\r', stderr);
    std::fflush(stderr);
    progressWidth_ = line.size();
}
