// Vectors compared component by component in checks, with the component that is off named.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

#include <glm/glm.hpp>

namespace eng::test {

template <glm::length_t N, glm::qualifier Q>
void expectNear(const glm::vec<N, float, Q>& got, const std::type_identity_t<glm::vec<N, float, Q>>& want,
                float tolerance = 1e-3f, const std::string& what = "") {
  for (glm::length_t i = 0; i < N; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " [" << i << "]";
}

/// For results that may be missing: a missing one fails the check.
template <glm::length_t N, glm::qualifier Q>
void expectNear(const std::optional<glm::vec<N, float, Q>>& got, const std::type_identity_t<glm::vec<N, float, Q>>& want,
                float tolerance = 1e-3f) {
  ASSERT_TRUE(got);
  expectNear(*got, want, tolerance);
}

}  // namespace eng::test
