#pragma once
#include <QDate>
#include <QList>
#include <QtGlobal>

namespace tools {

// A small deterministic generator (SplitMix64): the same seed gives the same demo database on
// every machine and compiler, which the standard distributions do not promise.
class DemoRandom {
public:
    explicit DemoRandom(quint64 seed) : m_state(seed) {}

    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 <= result < n (n > 0)
    int below(int n) { return int(next() % quint64(n)); }
    // low <= result <= high
    int between(int low, int high) { return low + below(high - low + 1); }
    // true with the given chance in percent
    bool percent(int chance) { return below(100) < chance; }
    QDate dateBetween(const QDate& first, const QDate& last) {
        return first.addDays(below(int(first.daysTo(last)) + 1));
    }
    template <typename T> const T& pick(const QList<T>& list) { return list.at(below(int(list.size()))); }

private:
    quint64 m_state;
};

} // namespace tools
