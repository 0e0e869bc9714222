#pragma once
#include <cstdio>
#include <string>

// One line per benchmark case: the case, the two times measured side by side, and their ratio.
inline void printCase(const std::string& name, const std::string& firstLabel, double firstMs,
                      const std::string& secondLabel, double secondMs) {
    std::printf("%-58s %s %10.2f ms | %s %10.2f ms | ratio %7.2f\n", name.c_str(), firstLabel.c_str(),
                firstMs, secondLabel.c_str(), secondMs, secondMs > 0 ? firstMs / secondMs : 0.0);
    std::fflush(stdout);
}
