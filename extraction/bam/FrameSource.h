// An animation's frames in order, each decoded in full. Given a spare
// processor, from the first large frame on, each is decoded on a second
// thread while the caller writes the one before, so the disk and the
// decoding work at once; smaller frames are not worth the handing over, and
// the caller decodes them itself when it asks for them. To the caller
// nothing else changes: frame n's failure is raised when it asks for frame
// n, after every earlier frame was handed over.
#pragma once

#include "BamFile.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

class TFrameSource {
public:
    // Reads from input until it is destroyed: the caller leaves input alone
    // meanwhile. The first frame handed over is firstFrame.
    TFrameSource(TCheckedFile& input, const TBamHeader& header, const TBamPalette& palette, bool keepIndices,
                 bool spareProcessor, unsigned firstFrame = 1);
    ~TFrameSource();  // a frame decoded ahead and not asked for is dropped

    // Frames firstFrame, firstFrame + 1, ... in turn; each stays as it is
    // until the next call.
    TPixelBuffer& Next();

private:
    bool StartThread(unsigned frameNumber, const TBamFrameEntry& entry);
    void DecodeFrom(unsigned firstFrame, TBamFrameEntry entry);
    // False once the destructor wants the thread to end.
    bool WaitFor(unsigned frameAsked);

    TCheckedFile& input_;
    const TBamHeader& header_;
    const TBamPalette& palette_;
    const bool spareProcessor_;
    // Frame n goes to buffer n % 2: the caller holds one, the thread fills the other.
    TPixelBuffer buffers_[2];

    std::mutex mutex_;
    std::condition_variable changed_;
    unsigned asked_ = 0;    // the frame the caller holds; it is done with the ones before
    unsigned decoded_ = 0;  // the last frame ready for the caller
    unsigned failed_ = 0;   // the frame whose failure is kept in failure_
    std::exception_ptr failure_;
    bool ending_ = false;
    std::thread thread_;  // from the first large frame on
};
