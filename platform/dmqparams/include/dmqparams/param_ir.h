// The income-tax parameters of the suite: 28 doubles. Entries 0-6 are the
// current bracket thresholds, 7-13 the current bracket rates, 14-20 and 21-27
// the reference copies of both. Rates are percentages (30 for 30 %).
#pragma once

#include <array>
#include <cstddef>

class ParamIRSingleton {
 public:
  static constexpr size_t kCount = 28;
  static constexpr size_t kSeuils = 0;
  static constexpr size_t kTaux = 7;
  static constexpr size_t kReference = 14;

  static ParamIRSingleton* GetInstance();

  // Out-of-range indexes read 0 and write nothing.
  double Get(size_t index) const { return index < kCount ? values_[index] : 0.0; }
  void Set(size_t index, double value) {
    if (index < kCount) values_[index] = value;
  }
  double Seuil(size_t i) const { return Get(kSeuils + i); }
  double Taux(size_t i) const { return Get(kTaux + i); }

 private:
  ParamIRSingleton() = default;
  std::array<double, kCount> values_{};
};
