/*
 * Adapts the request system and the optional story loader to the FeedWorkers interface. Enqueue
 * passes the job through to the request system with its 64-bit feed id split in two. Each loader
 * call falls back to "idle, holding nothing" when no loader was given.
 */
#include "shell/FeedWorkers.h"

#include "platform/Message.h"
#include "refresh/ChannelLoader.h"

namespace quillan {

RequestSystemWorkers::RequestSystemWorkers(RequestSystem& requests, ChannelLoader* loader)
    : requests_(requests), loader_(loader) {}

int RequestSystemWorkers::Enqueue(const RequestJob& job) {
    // A job without a channel or a window gets 0, which callers read as refused.
    if (!job.channel || !job.window) {
        return 0;
    }
    // The feed id goes as its low 32 bits, then its high 32 bits; for example, 0x0000000500000007
    // is sent as 7, then 5.
    return requests_.Enqueue(*job.channel, *job.window, job.tag, job.postRank,
                             static_cast<uint32_t>(job.feedId), static_cast<uint32_t>(job.feedId >> 32),
                             job.level, job.maxStories, job.units);
}

uint32_t RequestSystemWorkers::PendingCount() const {
    return requests_.PendingCount();
}

bool RequestSystemWorkers::IsLoaderBusy() const {
    return loader_ && loader_->IsBusy();
}

RssChannelObject* RequestSystemWorkers::GetLoadedChannel() const {
    RssChannelObject* channel = nullptr;
    // GetLoaded reports through its out-parameter; when it returns false, null is returned
    // whatever it wrote.
    if (loader_ && loader_->GetLoaded(channel)) {
        return channel;
    }
    return nullptr;
}

void RequestSystemWorkers::AbortLoader() {
    if (loader_) {
        loader_->Abort();
    }
}

} // namespace quillan
