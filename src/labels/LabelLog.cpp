#include "LabelLog.h"

Q_LOGGING_CATEGORY(lcWorker, "quarteio.labels.worker")
Q_LOGGING_CATEGORY(lcImpressao, "quarteio.labels.output")
