#include "framework/core/EventPublisher.h"
#include "framework/core/IntfPtr.h"
#include "framework/core/MTModel.h"
#include "framework/core/NullLock.h"
#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "framework/core/SharedPtr.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Payload {
    virtual ~Payload() = default;
    int value = 1;
};

template <class Model> void BM_RefCntPtrCopy(benchmark::State& state) {
    vexo::RefCntPtr<Payload, Model> source(new Payload);
    for (auto _ : state) {
        vexo::RefCntPtr<Payload, Model> copy(source);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_RefCntPtrCopy<vexo::STModel>);
BENCHMARK(BM_RefCntPtrCopy<vexo::MTModel>);

void BM_IntfPtrClone(benchmark::State& state) {
    vexo::RefCntPtr<Payload, vexo::MTModel> owner(new Payload);
    vexo::IntfPtr<Payload> handle(owner);
    for (auto _ : state) {
        vexo::IntfPtr<Payload> copy(handle);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_IntfPtrClone);

void BM_SharedPtrCopy(benchmark::State& state) {
    SharedPtr<Payload> source(new Payload);
    for (auto _ : state) {
        SharedPtr<Payload> copy(source);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_SharedPtrCopy);

class Subscriber {
public:
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void OnValue(int value) { sum_ += value; }
    long sum_ = 0;

private:
    vexo::ConnectionList connections_;
};

// Firing an event of n subscribers, through the locking publisher.
void BM_EventPublisherEmit(benchmark::State& state) {
    vexo::EventPublisher<int> publisher;
    std::vector<Subscriber> subscribers(static_cast<size_t>(state.range(0)));
    for (Subscriber& subscriber : subscribers) {
        publisher.connect(&subscriber, &Subscriber::OnValue);
    }
    for (auto _ : state) {
        publisher.emit(1);
    }
    benchmark::DoNotOptimize(subscribers.front().sum_);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (Subscriber& subscriber : subscribers) {
        publisher.disconnect(&subscriber);
    }
}
BENCHMARK(BM_EventPublisherEmit)->Arg(1)->Arg(8)->Arg(64);

// Firing an unlocked event of n subscribers.
void BM_EventFireNullLock(benchmark::State& state) {
    vexo::Event<int>* event = nullptr;
    vexo::Event<int>::create(event);
    std::vector<Subscriber> subscribers(static_cast<size_t>(state.range(0)));
    for (Subscriber& subscriber : subscribers) {
        event->connect(&subscriber, &Subscriber::OnValue);
    }
    NullLock lock;
    const int value = 1;
    for (auto _ : state) {
        event->fire(&value, lock);
    }
    benchmark::DoNotOptimize(subscribers.front().sum_);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    vexo::Event<int>::destroy(event);
}
BENCHMARK(BM_EventFireNullLock)->Arg(1)->Arg(8)->Arg(64);

} // namespace
