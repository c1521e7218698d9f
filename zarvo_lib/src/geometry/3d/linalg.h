// The small part of a linear-algebra library that the geometry classes need:
// fixed-size vectors, column-major matrices and the matrix-vector product.
#pragma once

#include <cstddef>
#include <type_traits>

namespace linalg {

template <class T, int M>
struct vec {
    static_assert(M > 0, "a vector has at least one component");
    T elems[M]{};

    constexpr vec() = default;
    template <class... U, std::enable_if_t<sizeof...(U) == M && (std::is_arithmetic_v<U> && ...), int> = 0>
    constexpr vec(U... values) : elems{static_cast<T>(values)...}
    {
    }

    constexpr T& operator[](int i) { return elems[i]; }
    constexpr const T& operator[](int i) const { return elems[i]; }
    constexpr T* data() { return elems; }
    constexpr const T* data() const { return elems; }
};

// M rows, N columns, stored column by column: element (r, k) is data()[M*k + r].
template <class T, int M, int N>
struct mat {
    vec<T, M> cols[N]{};

    constexpr mat() = default;

    // Column k.
    constexpr vec<T, M>& operator[](int k) { return cols[k]; }
    constexpr const vec<T, M>& operator[](int k) const { return cols[k]; }
    // Element of row r and column k.
    constexpr T& operator()(int r, int k) { return cols[k][r]; }
    constexpr const T& operator()(int r, int k) const { return cols[k][r]; }
    constexpr T* data() { return cols[0].data(); }
    constexpr const T* data() const { return cols[0].data(); }
};

static_assert(sizeof(mat<double, 4, 4>) == 16 * sizeof(double), "matrix elements must be contiguous");

// The ordinary product: component r is the sum over k of m(r, k) * v[k].
template <class T, int M, int N>
constexpr vec<T, M> mul(const mat<T, M, N>& m, const vec<T, N>& v)
{
    vec<T, M> result;
    for (int r = 0; r < M; ++r) {
        T sum = T(0);
        for (int k = 0; k < N; ++k) {
            sum += m(r, k) * v[k];
        }
        result[r] = sum;
    }
    return result;
}

// The same product for the 4x4 transforms of points, written out: the same sums
// in the same order (so the same results), without the loops, which the
// compiler keeps at -O2 and which made up half the time of turning a model.
template <class T>
constexpr vec<T, 4> mul(const mat<T, 4, 4>& m, const vec<T, 4>& v)
{
    vec<T, 4> result;
    result[0] = T(0) + m(0, 0) * v[0] + m(0, 1) * v[1] + m(0, 2) * v[2] + m(0, 3) * v[3];
    result[1] = T(0) + m(1, 0) * v[0] + m(1, 1) * v[1] + m(1, 2) * v[2] + m(1, 3) * v[3];
    result[2] = T(0) + m(2, 0) * v[0] + m(2, 1) * v[1] + m(2, 2) * v[2] + m(2, 3) * v[3];
    result[3] = T(0) + m(3, 0) * v[0] + m(3, 1) * v[1] + m(3, 2) * v[2] + m(3, 3) * v[3];
    return result;
}

}  // namespace linalg
