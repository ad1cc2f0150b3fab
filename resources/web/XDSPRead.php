<?php
/*
 * Web control pages: reads one device parameter.
 * cgi/XDSPRead.php?DEV=0x<12 hex digits>&NAME=&MT=&MOD=&CH=&AUX=&PARAM=
 * answers DSP_DATA with the parameter's DSP element, or an ERROR element.
 */
require_once __DIR__ . '/XLogin.php';

$binding = XrequestBinding();
XsessionStart(true);
if (!XparameterAllowed(XbindingKey($binding['DEV'], $binding['NAME'], $binding['MT'], $binding['MOD'], $binding['CH'],
                                   $binding['AUX'], $binding['PARAM'])))
    XanswerError('Parameter not available');

$lines = XrunProgram([__DIR__ . '/../../bin/tcpclient', $binding['DEV'], '0', $binding['NAME'], $binding['MT'], 'R', $binding['MOD'],
                      $binding['CH'], $binding['AUX'], $binding['PARAM']]);
if ($lines === null)
    XanswerError('Read failed');
header('Content-Type: text/xml; charset=utf-8');
echo '<?xml version="1.0" encoding="utf-8" ?>' . "\n<DSP_DATA>\n" . XdspElements(implode("\n", $lines), true) . '</DSP_DATA>';
