"""The module's refusal and warning types."""


class InputError(ValueError):
    """A refusal of some input: the programs' message, with its file and line.

    ``str(error)`` is the text the programs print after their name
    (``FILE:LINE: message``); ``file`` is the file it concerns ('' when none),
    ``line`` its 1-based line (0 when none), and ``message`` the words alone.

    Example::

        >>> try:
        ...     vb.Project("missing.prj")
        ... except vb.InputError as e:
        ...     print(e.file, e.line)
        missing.prj 0
    """

    def __init__(self, text, file="", line=0, message=None):
        super().__init__(text)
        self.file = file
        self.line = line
        self.message = text if message is None else message


class InputWarning(UserWarning):
    """A slip in some input that the call goes on after, worded as the
    programs word their warnings (without ``warning:``).

    Example::

        >>> import warnings
        >>> with warnings.catch_warnings(record=True) as said:
        ...     warnings.simplefilter("always", vb.InputWarning)
        ...     frame = project.sample(x, y)
        >>> [str(w.message) for w in said]
        []
    """
