"""What the module's tests share: the fixture folders, the command line run
on the same input, and a comparison of a frame with its CSV, bit for bit."""

import io
import os
import subprocess

import numpy as np
import pandas as pd
import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
EXAMPLES = os.path.join(ROOT, "examples")
DATA = os.path.join(ROOT, "tests", "data")
ROTATED = os.path.join(HERE, "data", "rotated_depth")
README = os.path.join(ROOT, "README.md")


def log_program():
    program = os.environ.get("VB_LOG")
    if not program:
        pytest.skip("VB_LOG names no virtual-borehole-log to compare with")
    return program


def run_log(folder, *arguments):
    """The CSV the command line writes for arguments, run from folder."""
    done = subprocess.run([log_program(), *arguments], cwd=folder, capture_output=True,
                          text=True, check=False)
    assert done.returncode in (0, 1), done.stderr
    return done.stdout


def _bits(values):
    """float64 values as their bits, every NaN alike."""
    values = np.asarray(values, dtype=np.float64)
    bits = values.view(np.int64).copy()
    bits[np.isnan(values)] = 0x7FF8000000000000
    return bits


def _text(value):
    return "" if value is None or (isinstance(value, float) and np.isnan(value)) or value is pd.NA else str(value)


def assert_same(frame, csv):
    """frame holds what the CSV text holds: the same columns in order, the
    same words, and the same numbers to the bit (an empty field NaN)."""
    table = pd.read_csv(io.StringIO(csv), dtype=str, keep_default_na=False, header=None)
    expected = table.iloc[1:].reset_index(drop=True)
    expected.columns = list(table.iloc[0])  # as written, a name that comes twice too
    assert list(frame.columns) == list(expected.columns)
    assert len(frame) == len(expected)
    for i, name in enumerate(expected.columns):
        got = frame.iloc[:, i]
        want = expected.iloc[:, i]
        if pd.api.types.is_numeric_dtype(got.dtype) and not pd.api.types.is_bool_dtype(got.dtype):
            numbers = got.astype("float64") if got.dtype.kind != "f" else got
            parsed = [float(t) if t != "" else np.nan for t in want]
            assert np.array_equal(_bits(numbers.to_numpy(dtype=np.float64, na_value=np.nan)),
                                  _bits(parsed)), name
        else:
            assert [_text(v) for v in got] == list(want), name


def absolute_project(folder, name, into):
    """A copy of folder/name in into whose grid paths are absolute: a
    project that reads from any working directory."""
    with open(os.path.join(folder, name)) as f:
        lines = f.read().split("\n")
    count = int(lines[0])
    for i in range(1, count + 1):
        number, path, rest = lines[i].split(" ", 2)
        lines[i] = " ".join([number, os.path.join(folder, path), rest])
    copy = os.path.join(str(into), name)
    with open(copy, "w") as f:
        f.write("\n".join(lines))
    return copy
