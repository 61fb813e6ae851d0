"""One call over many realisations: on the local cores, or a Dask cluster."""

import os
from collections.abc import Mapping
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pandas as pd

from ._project import Project, _say


def _realisation(project, wells, locations, options):
    """One realisation's frame and its warnings: a task, run where it is
    sent (its grids are read there)."""
    if not isinstance(project, Project):
        project = Project(project)
    if wells is not None:
        return project._picks(wells, **options)
    x, y, ids = locations
    return project._sample(x, y, ids=ids, **options)


def _locations(locations):
    """x, y and ids of locations: a DataFrame with columns x, y and perhaps
    id, or a pair (x, y)."""
    if isinstance(locations, pd.DataFrame):
        missing = [c for c in ("x", "y") if c not in locations.columns]
        if missing:
            raise ValueError(f"locations: expected columns x and y, found {list(locations.columns)}")
        ids = locations["id"].to_numpy() if "id" in locations.columns else None
        return (locations["x"].to_numpy(dtype=np.float64), locations["y"].to_numpy(dtype=np.float64), ids)
    try:
        x, y = locations
    except (TypeError, ValueError):
        raise TypeError("locations: expected a DataFrame of x and y, or a pair (x, y)") from None
    return (x, y, None)


def ensemble(projects, *, wells=None, locations=None, client=None, **options):
    """The picks of wells (or the samples at locations) on every
    realisation of projects, in one frame with a ``realisation`` column
    first: the same rows as a loop over the realisations, in their order.

    ``projects`` is a list of Projects or project paths (realisation 0, 1,
    ...), or a mapping from each realisation's label to one. Give ``wells``
    (as ``Project.picks`` takes them) or ``locations`` (a DataFrame of x, y
    and perhaps id, or a pair (x, y)); other keywords go to ``picks`` or
    ``sample`` (method, layout, columns, ...). With a Dask
    ``distributed.Client`` each realisation is one task on the cluster,
    which reads its grids on its worker (each worker must import
    virtual_borehole, and find the project's files by the same paths);
    without one they run on the local cores in threads. Warnings are said
    here, each text once.

    Example::

        >>> frame = vb.ensemble([f"real{r}.prj" for r in range(20)], wells="wells.csv")
        >>> frame.groupby(["well", "name"])["md"].quantile([0.1, 0.5, 0.9])
    """
    if (wells is None) == (locations is None):
        raise ValueError("wells and locations: give one of them")
    if isinstance(projects, Mapping):
        labels, members = list(projects.keys()), list(projects.values())
    elif isinstance(projects, (str, os.PathLike, Project)):
        raise TypeError("projects: expected a list of projects or a mapping, found one project")
    else:
        members = list(projects)
        labels = list(range(len(members)))
    for p in members:
        if not isinstance(p, (str, os.PathLike, Project)):
            raise TypeError(f"projects: expected Projects or paths, found {type(p).__name__}")
    places = None if locations is None else _locations(locations)

    def task(project):
        return _realisation(project, wells, places, options)

    if client is None:
        threads = max(1, min(len(members), os.cpu_count() or 1))
        with ThreadPoolExecutor(max_workers=threads) as pool:
            results = list(pool.map(task, members))
    else:
        futures = client.map(_realisation, members, wells=wells, locations=places,
                             options=options, pure=False)
        results = client.gather(futures)
    frames = []
    for label, (frame, texts) in zip(labels, results):
        _say(texts)
        frame.insert(0, "realisation", label)
        frames.append(frame)
    if not frames:
        return pd.DataFrame({"realisation": []})
    return pd.concat(frames, ignore_index=True)
