#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the seed corpus of the fuzz targets into fuzz/corpus/<target>/, one file per seed.

Texts are stored as UTF-16LE, two bytes per code unit, as the targets read them; doubles as
their 8 bytes, little-endian. The seeds are the edge cases of the scanner, the priority
conversion, the evaluation and the conversions. Run it again after changing a list; the files
are kept in the repository, so nothing else needs Python.
"""

import pathlib
import struct
import sys

ONES_50 = "+".join(["1"] * 50)

FORMULAS = {
    "empty": "",
    "spaces": "   ",
    "product-of-square": "12.5*(3+4)^2",
    "power-groups-left": "2^3^2",
    "power-of-product": "2*3^2",
    "priorities": "1+2*3",
    "subtractions": "10-4-3",
    "divisions": "8/2/2",
    "nested": "((((1+2)*3-4)/5+6)*7-8)/9+((10-11)*12+13)/14",
    "decimals": "3.14159*2.71828/1.41421+1.73205*2.23606-0.57721/1.61803",
    "two-points": "1.2.3+1",
    "point-pair": "1..2",
    "point-alone": ".",
    "leading-point": ".5*2",
    "open-98-then-one": "(" * 98 + "1",
    "open-99-then-one": "(" * 99 + "1",
    "open-99": "(" * 99,
    "open-100": "(" * 100,
    "fifty-ones": ONES_50,
    "fifty-one-ones": ONES_50 + "+1",
    "open-then-fifty-ones": "(" + ONES_50,
    "underflow": "1/(10^200)/(10^200)",
    "overflow": "10^400",
    "four-hundred-nines": "9" * 400,
    "cr-lf": "1+2\r\n",
    "tab": "1\t+2",
    "full-width-digit": "\uff11",
    "full-width-plus": "1\uff0b2",
    "letter": "12a",
    "comma": "1,5",
    "lone-surrogate": "1+\ud800",
    "unclosed-sum": "(1+2",
    "unclosed-factor": "2*(3",
    "number-before-parenthesis": "2(3)",
    "parentheses-side-by-side": "(1)(2)",
    "number-then-open": "1(2",
    "parenthesis-before-number": "(2)3",
    "minus-open": "3-(",
    "plus-open": "1+(",
    "power-open": "2^(",
    "divide-open": "4/(",
    "double-open": "((1)",
    "empty-parentheses": "()",
    "nested-empty-parentheses": "(())",
    "extra-close": "(1))",
    "close-after-number": "1)",
    "close-alone": ")",
    "alternating-open": "1(2(3(4",
    "product-then-unclosed-sum": "1*2(+4",
    "parentheses-then-unclosed-sum": "(3)(+4",
    "parenthesis-before-number-then-product": "(2)3*",
    "empty-parentheses-then-number": "()5",
    "empty-parentheses-side-by-side": "()()",
    "spaced-number": "1 2+3",
    "spaced-point": "3 . 5",
    "padded": " 7 ",
    "difference-of-minus-one": "1-2",
    "leading-minus": "-5",
    "leading-plus": "+3",
    "trailing-operator": "1+",
    "operator-pair": "1++2",
    "minus-after-times": "2*-3",
    "minus-after-power": "2^-1",
    "negative-exponent": "2^(0-1)",
    "cube-root-of-negative": "(0-8)^(1/3)",
    "square-root": "2^0.5",
    "divide-by-zero": "1/0",
    "zero-by-zero": "0/0",
}

NUMBER_TEXTS = {
    "empty": "",
    "zero": "0",
    "negative-zero": "-0",
    "minus-alone": "-",
    "error-text": "Input Error ",
    "two-points": "1.2.3",
    "point-alone": ".",
    "parenthesis": "(",
    "negative": "-2.5",
    "exponent": "1E+20",
    "small-exponent": "1.5E-07",
    "lowercase-exponent": "2e3",
    "exponent-without-digits": "7E+",
    "fifteen-digits": "123456789012345",
    "sixteen-digits": "1234567890123456",
    "long-fraction": "0.1000000000000000055511151231257827",
    "largest": "1.7976931348623157E+308",
    "largest-rounded": "1.79769313486232E+308",
    "overflow": "1E+400",
    "four-hundred-nines": "9" * 400,
    "smallest-subnormal": "4.94065645841247E-324",
    "half-smallest-subnormal": "2.4703282292062328e-324",
    "underflow": "1E-400",
    "long-underflow": "0." + "0" * 330 + "1",
    "huge-negative-exponent": "5E-99999999999999999999",
    "huge-exponent-of-zero": "0E+99999999999999999999",
    "zero-fraction-huge-exponent": "0.000E+999999",
    "full-width-digit": "\uff11",
    "leading-plus": "+3",
    "leading-space": " 1",
    "infinity-word": "inf",
    "hexadecimal": "0x10",
}

DOUBLES = {
    "zero": 0.0,
    "negative-zero": -0.0,
    "tenth-plus-fifth": 0.1 + 0.2,
    "third": 1 / 3,
    "square-root-of-two": 2**0.5,
    "ten-to-fifteen": 1e15,
    "fifteen-digits": 123456789012345.0,
    "below-exponent-form": 999999999999999.4,
    "rounds-to-exponent-form": 999999999999999.6,
    "ten-to-minus-five": 1e-5,
    "ten-to-minus-four": 1e-4,
    "rounds-to-ten-to-minus-four": 0.000099999999999999995,
    "negative": -1.5,
    "minus-one": -1.0,
    "largest": sys.float_info.max,
    "largest-that-reads-back": 1.797693134862315e308,
    "smallest-normal": sys.float_info.min,
    "smallest-subnormal": 5e-324,
}


def write(folder, name, data):
    path = folder / name
    path.write_bytes(data)


def main():
    corpus = pathlib.Path(__file__).resolve().parent / "corpus"
    sets = {
        "execute": {n: t.encode("utf-16-le", "surrogatepass") for n, t in FORMULAS.items()},
        "number_from_text": {
            n: t.encode("utf-16-le", "surrogatepass") for n, t in NUMBER_TEXTS.items()
        },
        "text_from_number": {n: struct.pack("<d", v) for n, v in DOUBLES.items()},
    }
    for target, seeds in sets.items():
        folder = corpus / target
        folder.mkdir(parents=True, exist_ok=True)
        for old in folder.iterdir():
            old.unlink()
        for name, data in seeds.items():
            write(folder, name, data)


if __name__ == "__main__":
    main()
