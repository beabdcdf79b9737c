/*
 * Plays plans through LevelRun, either in this process or spread over forked workers. play hands
 * requests out in rounds; each worker loops in serve, reading a request from its pipe, running
 * playOne and writing the result back. Messages are length-prefixed blocks of bytes, and the put
 * and get calls must mirror each other in order and type. Workers live from construction until
 * stopWorkers closes their pipes.
 */
#include "bot/RolloutPlayer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include <sys/wait.h>
#include <unistd.h>

#include "bot/LevelRun.h"
#include "engine/input/InputScript.h"

namespace cloudhop::bot {

namespace {

// Requests and results cross the pipes as plain bytes: both ends are the same program.
class Wire {
public:
    template <class T>
    void put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        const size_t end = bytes_.size();
        bytes_.resize(end + sizeof(T));
        std::memcpy(bytes_.data() + end, &v, sizeof(T));
    }
    template <class T>
    void putAll(const std::vector<T>& v) {
        put(static_cast<uint32_t>(v.size()));
        for (const T& x : v) { put(x); }
    }
    void putText(const std::string& s) {
        put(static_cast<uint32_t>(s.size()));
        const size_t end = bytes_.size();
        bytes_.resize(end + s.size());
        if (!s.empty()) { std::memcpy(bytes_.data() + end, s.data(), s.size()); }
    }
    template <class T>
    T get() {
        T v{};
        // A message that ends too early throws; in a worker serve turns that into an exit code, in
        // the parent it reaches the caller of play.
        if (at_ + sizeof(T) > bytes_.size()) { throw std::runtime_error("bot: short message"); }
        std::memcpy(&v, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return v;
    }
    template <class T>
    void getAll(std::vector<T>& v) {
        v.resize(get<uint32_t>());
        for (T& x : v) { x = get<T>(); }
    }
    std::string getText() {
        const auto n = get<uint32_t>();
        if (at_ + n > bytes_.size()) { throw std::runtime_error("bot: short message"); }
        std::string s(bytes_.data() + at_, n);
        at_ += n;
        return s;
    }

    bool send(int fd) const {
        const auto n = static_cast<uint64_t>(bytes_.size());
        return writeAll(fd, &n, sizeof n) && writeAll(fd, bytes_.data(), bytes_.size());
    }
    // False means that the other end closed or the read failed. For a worker this is the normal
    // sign to stop.
    bool receive(int fd) {
        uint64_t n = 0;
        if (!readAll(fd, &n, sizeof n)) { return false; }
        bytes_.assign(n, '\0');
        at_ = 0;
        return readAll(fd, bytes_.data(), n);
    }

private:
    static bool writeAll(int fd, const void* data, size_t n) {
        const char* p = static_cast<const char*>(data);
        while (n > 0) {
            // A pipe may take fewer bytes than asked, so the loop carries on where the last call
            // stopped; a call interrupted by a signal is tried again.
            const ssize_t w = ::write(fd, p, n);
            if (w < 0 && errno == EINTR) { continue; }
            if (w <= 0) { return false; }
            p += w;
            n -= static_cast<size_t>(w);
        }
        return true;
    }
    static bool readAll(int fd, void* data, size_t n) {
        char* p = static_cast<char*>(data);
        while (n > 0) {
            const ssize_t r = ::read(fd, p, n);
            if (r < 0 && errno == EINTR) { continue; }
            // 0 is end of file: no process holds the write end open any more.
            if (r <= 0) { return false; }
            p += r;
            n -= static_cast<size_t>(r);
        }
        return true;
    }

    std::vector<char> bytes_;
    size_t at_ = 0;
};

// The order of the fields is the format, as nothing in the bytes names them; getRequest reads them
// in the same order.
void putRequest(Wire& w, const RolloutRequest& r) {
    w.put(r.observeFrom);
    w.putAll(r.plan);
}
RolloutRequest getRequest(Wire& w) {
    RolloutRequest r;
    r.observeFrom = w.get<uint32_t>();
    w.getAll(r.plan);
    return r;
}
// A new field needs a line here and one in getResult at the same position.
void putResult(Wire& w, const RolloutResult& r) {
    w.put(r.aborted);
    w.put(r.outcome);
    w.put(r.stepsPlayed);
    w.putAll(r.samples);
    w.put(r.deathX);
    w.put(r.deathY);
    w.putText(r.deathCause);
    w.putAll(r.taken);
    w.put(r.frames);
    w.put(r.coins);
}
RolloutResult getResult(Wire& w) {
    RolloutResult r;
    r.aborted = w.get<bool>();
    r.outcome = w.get<Outcome>();
    r.stepsPlayed = w.get<uint32_t>();
    w.getAll(r.samples);
    r.deathX = w.get<float>();
    r.deathY = w.get<float>();
    r.deathCause = w.getText();
    w.getAll(r.taken);
    r.frames = w.get<uint32_t>();
    r.coins = w.get<int32_t>();
    return r;
}

}  // namespace

RolloutPlayer::RolloutPlayer(std::shared_ptr<AssetCache> assets, std::string assetsRoot, std::string level,
                             uint64_t firstFrame, int workers, std::optional<Bounds> keepIn)
    : assets_(std::move(assets)), assetsRoot_(std::move(assetsRoot)), level_(std::move(level)), firstFrame_(firstFrame),
      keepIn_(keepIn) {
    // Forking comes last, so that the children inherit the members set above. With one worker or
    // fewer, play runs everything in this process.
    if (workers > 1) { startWorkers(workers); }
}

RolloutPlayer::~RolloutPlayer() { stopWorkers(); }

RolloutResult RolloutPlayer::playOne(const RolloutRequest& request, Clock::time_point deadline) const {
    RolloutResult result;
    LevelRun run(assets_, assetsRoot_, level_);
    InputScript script = InputScript::parse(planScript(request.plan, firstFrame_), "bot plan");
    // The script has no events before firstFrame_, so these frames pass without input; they aren't
    // counted in result.frames.
    while (run.nextFrame() < firstFrame_) { run.step(script); }
    std::vector<bool> taken;
    for (size_t i = 0; i < request.plan.size() && result.outcome == Outcome::Playing; ++i) {
        for (uint32_t f = 0; f < request.plan[i].frames; ++f) {
            run.step(script);
            ++result.frames;
            // The clock is read at frames 64, 128 and so on, not at each one. An aborted result
            // returns before pickups and coins are filled in.
            if ((result.frames & 63) == 0 && Clock::now() >= deadline) {
                result.aborted = true;
                return result;
            }
            result.outcome = run.outcome();
            if (result.outcome != Outcome::Playing) { break; }
        }
        // Includes the step in which play ended: a death during the third step gives 3.
        result.stepsPlayed = static_cast<uint32_t>(i + 1);
        if (result.outcome == Outcome::Died) {
            const BotView v = run.view();
            result.deathX = v.x;
            result.deathY = v.y;
            result.deathCause = run.deathCause();
        } else if (result.outcome == Outcome::Playing && i >= request.observeFrom) {
            // With observeFrom 3 the fourth step is the first one sampled. A step that ends in a
            // death or a win gives no sample.
            const BotView v = run.view();
            // Allows one unit of slack to the left, right and below; the top isn't checked.
            // Leaving is reported as a death although the game itself is still playing, and the
            // step gives no sample.
            if (keepIn_ && (v.x < keepIn_->min().x - 1 || v.x > keepIn_->max().x + 1 || v.y < keepIn_->min().y - 1)) {
                result.outcome = Outcome::Died;
                result.deathX = v.x;
                result.deathY = v.y;
                result.deathCause = "left the level";
                break;
            }
            result.samples.push_back(StepSample::of(v, result.frames));
        }
    }
    run.takenPickups(taken);
    result.coins = run.view().coins;
    for (size_t i = 0; i < taken.size(); ++i) {
        if (taken[i]) { result.taken.push_back(static_cast<uint16_t>(i)); }
    }
    return result;
}

std::vector<RolloutResult> RolloutPlayer::play(const std::vector<RolloutRequest>& batch, Clock::time_point deadline) {
    std::vector<RolloutResult> results(batch.size());
    if (workers_.empty()) {
        for (size_t i = 0; i < batch.size(); ++i) {
            results[i] = playOne(batch[i], deadline);
            if (results[i].aborted) { break; }
        }
        return results;
    }
    // Round by round: each worker takes the next request, and answers come back in request order.
    const int64_t deadlineTicks = deadline.time_since_epoch().count();
    // With 10 requests and 4 workers the rounds are 0-3, 4-7 and 8-9. Both inner loops pair
    // request i with worker i - start, which keeps each answer with its request.
    for (size_t start = 0; start < batch.size(); start += workers_.size()) {
        const size_t end = std::min(batch.size(), start + workers_.size());
        // The whole round is sent before an answer is awaited, so the workers play at the same
        // time; a round lasts as long as its slowest rollout.
        for (size_t i = start; i < end; ++i) {
            Wire w;
            // Raw steady_clock ticks name the same moment in a worker, since it is a fork on the
            // same machine.
            w.put(deadlineTicks);
            putRequest(w, batch[i]);
            if (!w.send(workers_[i - start].toWorker)) { throw std::runtime_error("bot: a worker went away"); }
        }
        for (size_t i = start; i < end; ++i) {
            Wire w;
            if (!w.receive(workers_[i - start].fromWorker)) { throw std::runtime_error("bot: a worker went away"); }
            results[i] = getResult(w);
        }
    }
    return results;
}

void RolloutPlayer::startWorkers(int count) {
    for (int i = 0; i < count; ++i) {
        int down[2], up[2];
        if (::pipe(down) != 0 || ::pipe(up) != 0) { throw std::runtime_error("bot: no pipe for a worker"); }
        const pid_t pid = ::fork();
        if (pid < 0) { throw std::runtime_error("bot: could not start a worker"); }
        if (pid == 0) {
            // The child inherits the parent's pipe ends for earlier workers. If it kept them, an
            // earlier worker would see no end of file until this child had exited too.
            for (const Worker& w : workers_) {
                ::close(w.toWorker);
                ::close(w.fromWorker);
            }
            ::close(down[1]);
            ::close(up[0]);
            // Doesn't return: serve ends in _exit, so the child never goes on with this loop to
            // fork workers of its own.
            serve(down[0], up[1]);
        }
        ::close(down[0]);
        ::close(up[1]);
        workers_.push_back({pid, down[1], up[0]});
    }
}

void RolloutPlayer::serve(int in, int out) const {
    int code = 0;
    try {
        Wire w;
        // One request, one answer, until the parent closes its end of the pipe. An exception ends
        // the worker, and the parent then notices a failed send or receive.
        while (w.receive(in)) {
            const Clock::time_point deadline{Clock::duration(w.get<int64_t>())};
            const RolloutRequest request = getRequest(w);
            Wire answer;
            putResult(answer, playOne(request, deadline));
            if (!answer.send(out)) { break; }
            w = Wire();
        }
    } catch (const std::exception&) { code = 6; }
    // The copy of the parent's state must not run its exit handlers (files, the parent's workers).
    ::_exit(code);
}

void RolloutPlayer::stopWorkers() {
    // The pipes are closed before the first wait: an idle worker sits in receive until its input
    // ends, so waiting for it with the pipe still open would block.
    for (const Worker& w : workers_) {
        ::close(w.toWorker);
        ::close(w.fromWorker);
    }
    for (const Worker& w : workers_) {
        int status = 0;
        ::waitpid(w.pid, &status, 0);
    }
    workers_.clear();
}

}  // namespace cloudhop::bot
