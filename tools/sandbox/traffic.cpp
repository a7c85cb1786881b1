/*
 * Carries each request through a fault, if one matches, then records it and keeps the answer back
 * for as long as latency, delay or hold ask. One mutex guards the shared state, and one condition
 * variable wakes both the callers of wait_for and the held answers. The service runs outside the
 * lock, so a slow one does not block the other methods.
 */
#include "sandbox/traffic.h"

#include <algorithm>

namespace veltra::sandbox {
namespace {

// This also bounds wait_for, which counts recorded requests: a count above 5000 is never reached.
constexpr std::size_t kRecordedRequests = 5000;
constexpr std::chrono::seconds kPatience{10};

std::optional<Response> spoil(const Fault& fault, const std::function<Response()>& serve) {
  if (fault.cut) return std::nullopt;
  // With a status the service is not called, even when lose_answer is set too.
  Response response = fault.status != 0 ? Response{.status = fault.status} : serve();
  if (fault.lose_answer) return std::nullopt;
  if (fault.body) response.body = *fault.body;
  if (!fault.patch.is_null()) {
    // The patch works on the replaced body when there is one. A body that is not JSON counts as
    // null, which a patch object turns into an object.
    Json document = parse_json(response.body).value_or(nullptr);
    document.merge_patch(fault.patch);
    response.body = dump_json(document);
  }
  return response;
}

}  // namespace

void Traffic::inject(Fault fault) {
  const std::lock_guard lock(mutex_);
  faults_.push_back(std::move(fault));
}

void Traffic::clear_faults() {
  {
    // The lock must end with this block, because release() takes the same mutex, which is not
    // recursive.
    const std::lock_guard lock(mutex_);
    faults_.clear();
  }
  release();
}

void Traffic::release() {
  const std::lock_guard lock(mutex_);
  // A count rather than a flag: each waiter compares it with the value it saw on arrival, so a
  // release frees those already waiting and not the later ones.
  ++releases_;
  changed_.notify_all();
}

void Traffic::set_latency(std::chrono::milliseconds latency) {
  const std::lock_guard lock(mutex_);
  latency_ = latency;
}

std::vector<Request> Traffic::requests(std::string_view method, std::string_view path) const {
  const std::lock_guard lock(mutex_);
  std::vector<Request> found;
  std::ranges::copy_if(requests_, std::back_inserter(found),
                       [&](const Request& request) { return matches(request, method, path); });
  return found;
}

void Traffic::clear_requests() {
  const std::lock_guard lock(mutex_);
  requests_.clear();
}

bool Traffic::wait_for(std::string_view method, std::string_view path, std::size_t count) const {
  const auto is_awaited = [&](const Request& request) { return matches(request, method, path); };
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kPatience, [&] {
    return std::cmp_greater_equal(std::ranges::count_if(requests_, is_awaited), count);
  });
}

std::optional<Response> Traffic::carry(const Request& request, const std::function<Response()>& serve) {
  const Fault fault = take_fault(request);
  // Serving comes before recording, so once wait_for sees a request, the service has done its work
  // on it.
  std::optional<Response> response = spoil(fault, serve);
  if (!record_and_wait(request, fault)) return std::nullopt;
  return response;
}

void Traffic::set_down(bool down) {
  const std::lock_guard lock(mutex_);
  down_ = down;
  changed_.notify_all();
}

Fault Traffic::take_fault(const Request& request) {
  const std::lock_guard lock(mutex_);
  for (Fault& fault : faults_) {
    if (fault.times == 0 || !matches(request, fault.method, fault.path)) continue;
    // With skip 1 and times 2, the first match passes, the second and third are hit and the fourth
    // is free. A skipped request may still meet a later fault.
    if (fault.skip > 0) {
      --fault.skip;
      continue;
    }
    --fault.times;
    return fault;
  }
  return {};
}

bool Traffic::record_and_wait(const Request& request, const Fault& fault) {
  std::unique_lock lock(mutex_);
  requests_.push_back(request);
  if (requests_.size() > kRecordedRequests) requests_.pop_front();
  changed_.notify_all();

  const auto is_let_go = [this, before = releases_] { return down_ || releases_ != before; };
  if (fault.hold) changed_.wait(lock, is_let_go);
  // After a hold has been let go the condition is already true, so this returns at once and the
  // delay is not added.
  changed_.wait_for(lock, latency_ + fault.delay, is_let_go);
  return !down_;
}

}  // namespace veltra::sandbox
