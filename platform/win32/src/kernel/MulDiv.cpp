// MulDiv: the scaling helper of kernel32, exact through a 64-bit product.
#include <windows.h>

int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    long long product = static_cast<long long>(nNumber) * nNumerator;
    long long denominator = nDenominator;
    if (denominator < 0) {
        product = -product;
        denominator = -denominator;
    }
    // Half of the denominator moves the quotient away from zero, so halves
    // round outwards whatever the sign.
    long long result = (product >= 0 ? product + denominator / 2 : product - denominator / 2) / denominator;
    if (result > 2147483647LL || result < -2147483647LL)
        return -1;
    return static_cast<int>(result);
}
