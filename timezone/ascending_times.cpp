#include "timezone/ascending_times.h"

#include <cstdint>

#include "timezone/big_endian.h"

#if defined(__x86_64__)
#include <immintrin.h>
// The C library's record of the processor's features, read without start-up
// code or a cpuid instruction. Its header spells bool the C way, which
// clang's C++ mode does not take.
#if defined(__clang__)
#define _Bool bool  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif
#endif

namespace varnel::tz {
namespace {

template <std::size_t TimeSize>
bool scalar_ascending(std::span<const std::byte> times) {
  if (times.empty()) return true;
  std::int64_t previous = read_be_time(times.template first<TimeSize>());
  for (std::size_t offset = TimeSize; offset < times.size(); offset += TimeSize) {
    const std::int64_t time = read_be_time(times.subspan(offset).template first<TimeSize>());
    if (time <= previous) return false;
    previous = time;
  }
  return true;
}

#if defined(__x86_64__)
// Below this many times the plain loop is as fast.
constexpr std::size_t vector_threshold = 32;

// Compares each time with the one before it, four pairs at a time; the
// remainder goes to the plain loop, starting from the last time checked.
__attribute__((target("avx2"))) bool avx2_ascending(std::span<const std::byte> times) {
  const __m256i reverse_each_time = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,  //
                                                     7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  const std::size_t count = times.size() / 8;
  __m256i all_greater = _mm256_set1_epi8(-1);
  std::size_t next = 1;  // the first time not yet compared with its predecessor
  for (; next + 4 <= count; next += 4) {
    const auto* current = times.subspan(next * 8, 32).data();
    const auto* previous = times.subspan((next - 1) * 8, 32).data();
    const __m256i now =
        _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(current)), reverse_each_time);
    const __m256i before =
        _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(previous)), reverse_each_time);
    all_greater = _mm256_and_si256(all_greater, _mm256_cmpgt_epi64(now, before));
  }
  if (_mm256_movemask_epi8(all_greater) != -1) return false;
  return scalar_ascending<8>(times.subspan((next - 1) * 8));
}
#endif

}  // namespace

bool strictly_ascending(std::span<const std::byte> times, std::size_t time_size) {
  if (time_size == 4) return scalar_ascending<4>(times);
#if defined(__x86_64__)
  if (times.size() / 8 >= vector_threshold && CPU_FEATURE_ACTIVE(AVX2)) return avx2_ascending(times);
#endif
  return scalar_ascending<8>(times);
}

}  // namespace varnel::tz
