<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>TORV Online Debugging Software</source>
        <translation>TORV Online Debugging Software</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Release Date</source>
        <translation>Release Date</translation>
    </message>
    <message>
        <source>Varkel Electric Co., Ltd.</source>
        <translation>Varkel Electric Co., Ltd.</translation>
    </message>
    <message>
        <source>E-mail: %1</source>
        <translation>E-mail: %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 Varkel Electric Co., Ltd. All rights reserved.</source>
        <translation>Copyright © 2026 Varkel Electric Co., Ltd. All rights reserved.</translation>
    </message>
</context>
<context>
    <name>AnalogGroupModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
</context>
<context>
    <name>AnalogViewWidget</name>
    <message>
        <source>PROT VAL</source>
        <translation>PROT VAL</translation>
    </message>
    <message>
        <source>MEA VAL</source>
        <translation>MEA VAL</translation>
    </message>
    <message>
        <source>PULS VAL</source>
        <translation>PULS VAL</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Save Excel File</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel Files (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>The file was saved successfully. Do you want to open the folder containing the file?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Failed to save the file. Please check if the file is currently open or in use.</translation>
    </message>
</context>
<context>
    <name>AsduModel</name>
    <message>
        <source>Group</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>KOD</source>
        <translation>KOD</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Raw Data</source>
        <translation>Raw Data</translation>
    </message>
    <message>
        <source>Parsed Value</source>
        <translation>Parsed Value</translation>
    </message>
    <message>
        <source>Invalid Data</source>
        <translation>Invalid Data</translation>
    </message>
    <message>
        <source>Unknown: </source>
        <translation>Unknown: </translation>
    </message>
</context>
<context>
    <name>AutoCloseDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source> (%1s)</source>
        <translation> (%1s)</translation>
    </message>
</context>
<context>
    <name>BIControlWordDialog</name>
    <message>
        <source>BI Control Word</source>
        <translation>BI Control Word</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>BIViewWidget</name>
    <message>
        <source>BI DISPLAY</source>
        <translation>BI DISPLAY</translation>
    </message>
    <message>
        <source>BI NAME</source>
        <translation>BI NAME</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Not connected to the device yet. Please connect first.</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Save Excel File</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel Files (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>The file was saved successfully. Do you want to open the folder containing the file?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Failed to save the file. Please check if the file is currently open or in use.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Unable to modify BI name when the device language is set to Chinese.</source>
        <translation>Unable to modify BI name when the device language is set to Chinese.</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Uploading...</translation>
    </message>
    <message>
        <source>Upload successful</source>
        <translation>Upload successful</translation>
    </message>
    <message>
        <source>Failed to change BI name.
The new name exceeds 10 characters.
Please try again.</source>
        <translation>Failed to change BI name.
The new name exceeds 10 characters.
Please try again.</translation>
    </message>
    <message>
        <source>Failed to change BI name.
The new name contains unsupported characters.
Please try again.</source>
        <translation>Failed to change BI name.
The new name contains unsupported characters.
Please try again.</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>Download successful</source>
        <translation>Download successful</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>Failed to change BI name.
The device takes at most 255 names in one write.</source>
        <translation>Failed to change BI name.
The device takes at most 255 names in one write.</translation>
    </message>
    <message>
        <source>The names were not read; the table stays empty.</source>
        <translation>The names were not read; the table stays empty.</translation>
    </message>
    <message>
        <source>The device may not have taken the new names: upload them to see what it holds.</source>
        <translation>The device may not have taken the new names: upload them to see what it holds.</translation>
    </message>
    <message>
        <source>the device language write</source>
        <translation>the device language write</translation>
    </message>
    <message>
        <source>the binary-input names read</source>
        <translation>the binary-input names read</translation>
    </message>
    <message>
        <source>the binary-input names write (check)</source>
        <translation>the binary-input names write (check)</translation>
    </message>
    <message>
        <source>the binary-input descriptions read</source>
        <translation>the binary-input descriptions read</translation>
    </message>
    <message>
        <source>the binary-input names write (execute)</source>
        <translation>the binary-input names write (execute)</translation>
    </message>
    <message>
        <source>The binary-input states keep the names they had.</source>
        <translation>The binary-input states keep the names they had.</translation>
    </message>
    <message>
        <source>There are no names to download.
Upload the names first.</source>
        <translation>There are no names to download.
Upload the names first.</translation>
    </message>
</context>
<context>
    <name>BOControlWidget</name>
    <message>
        <source>BO TEST</source>
        <translation>BO TEST</translation>
    </message>
    <message>
        <source>BO</source>
        <translation>BO</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Running...</source>
        <translation>Running...</translation>
    </message>
    <message>
        <source>Operation Successful</source>
        <translation>Operation Successful</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>Operation Failed</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Not connected to the device yet. Please connect first.</translation>
    </message>
    <message>
        <source>The device may have run the test: check the output before trying again.</source>
        <translation>The device may have run the test: check the output before trying again.</translation>
    </message>
    <message>
        <source>the binary-output test</source>
        <translation>the binary-output test</translation>
    </message>
</context>
<context>
    <name>BoolButtonDelegate</name>
    <message>
        <source>Disable</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Enable</translation>
    </message>
</context>
<context>
    <name>CheckTableModel</name>
    <message>
        <source>This cell cannot be checked</source>
        <translation>This cell cannot be checked</translation>
    </message>
</context>
<context>
    <name>CheckTableView</name>
    <message>
        <source>Check</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Uncheck</source>
        <translation>Uncheck</translation>
    </message>
</context>
<context>
    <name>CommonControlWordDialog</name>
    <message>
        <source>Control Word</source>
        <translation>Control Word</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ComtradeModel</name>
    <message>
        <source>Channel</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>T1</source>
        <translation>T1</translation>
    </message>
    <message>
        <source>T2</source>
        <translation>T2</translation>
    </message>
    <message>
        <source>no whole cycle</source>
        <translation>no whole cycle</translation>
    </message>
    <message>
        <source>rate unknown</source>
        <translation>rate unknown</translation>
    </message>
    <message>
        <source>cycle too long</source>
        <translation>cycle too long</translation>
    </message>
</context>
<context>
    <name>ComtradePlotWidget</name>
    <message>
        <source>Export Image</source>
        <translation>Export Image</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Move to Start</source>
        <translation>Move to Start</translation>
    </message>
    <message>
        <source>Step Backward</source>
        <translation>Step Backward</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>Reset View</translation>
    </message>
    <message>
        <source>Step Forward</source>
        <translation>Step Forward</translation>
    </message>
    <message>
        <source>Move to End</source>
        <translation>Move to End</translation>
    </message>
    <message>
        <source>Sort Channels</source>
        <translation>Sort Channels</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Export Waveform</source>
        <translation>Export Waveform</translation>
    </message>
    <message>
        <source>PNG Image (*.png);;JPEG Image (*.jpg)</source>
        <translation>PNG Image (*.png);;JPEG Image (*.jpg)</translation>
    </message>
    <message>
        <source>Unsupported Format</source>
        <translation>Unsupported Format</translation>
    </message>
    <message>
        <source>Only PNG and JPG supported.</source>
        <translation>Only PNG and JPG supported.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>The file was saved successfully. Do you want to open the folder containing the file?</translation>
    </message>
    <message>
        <source>T1: %1</source>
        <translation>T1: %1</translation>
    </message>
    <message>
        <source>T2: %1</source>
        <translation>T2: %1</translation>
    </message>
    <message>
        <source>Td: %1</source>
        <translation>Td: %1</translation>
    </message>
    <message>
        <source>%1: one cycle taken as %2 samples (%3 at the recording&apos;s rate)</source>
        <translation>%1: one cycle taken as %2 samples (%3 at the recording&apos;s rate)</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>Trigger</translation>
    </message>
</context>
<context>
    <name>ComtradeReader</name>
    <message>
        <source>The configuration file %1 cannot be opened.</source>
        <translation>The configuration file %1 cannot be opened.</translation>
    </message>
    <message>
        <source>The configuration file %1 is too large to be a recording.</source>
        <translation>The configuration file %1 is too large to be a recording.</translation>
    </message>
    <message>
        <source>The configuration file is too large to be a recording.</source>
        <translation>The configuration file is too large to be a recording.</translation>
    </message>
    <message>
        <source>The configuration file is not a valid recording.</source>
        <translation>The configuration file is not a valid recording.</translation>
    </message>
    <message>
        <source>The configuration file announces %1 channels but is shorter than that.</source>
        <translation>The configuration file announces %1 channels but is shorter than that.</translation>
    </message>
    <message>
        <source>The configuration file has an invalid analog channel line: %1</source>
        <translation>The configuration file has an invalid analog channel line: %1</translation>
    </message>
    <message>
        <source>The data file type %1 is not supported; only ASCII recordings can be read.</source>
        <translation>The data file type %1 is not supported; only ASCII recordings can be read.</translation>
    </message>
    <message>
        <source>The data file %1 cannot be opened.</source>
        <translation>The data file %1 cannot be opened.</translation>
    </message>
    <message>
        <source>The data file holds %1 of %2 samples; %3 are missing.</source>
        <translation>The data file holds %1 of %2 samples; %3 are missing.</translation>
    </message>
    <message>
        <source>The configuration file</source>
        <translation>The configuration file</translation>
    </message>
    <message>
        <source>The data file</source>
        <translation>The data file</translation>
    </message>
    <message>
        <source>%1 is not an ordinary file (it may be a device or a pipe) and cannot be read.</source>
        <translation>%1 is not an ordinary file (it may be a device or a pipe) and cannot be read.</translation>
    </message>
    <message>
        <source>%1: the factor of channel %2 is not a number (&quot;%3&quot;); the channel&apos;s values are shown as 0.</source>
        <translation>%1: the factor of channel %2 is not a number (&quot;%3&quot;); the channel&apos;s values are shown as 0.</translation>
    </message>
    <message>
        <source>%1: the offset of channel %2 is not a number (&quot;%3&quot;); it is taken as 0.</source>
        <translation>%1: the offset of channel %2 is not a number (&quot;%3&quot;); it is taken as 0.</translation>
    </message>
    <message>
        <source>%1: the sampling line &quot;%2&quot; does not give the sampling interval and the number of samples.</source>
        <translation>%1: the sampling line &quot;%2&quot; does not give the sampling interval and the number of samples.</translation>
    </message>
    <message>
        <source>%1: the recording time &quot;%2&quot; cannot be read.</source>
        <translation>%1: the recording time &quot;%2&quot; cannot be read.</translation>
    </message>
    <message>
        <source>The data file %1 is too large to be read.</source>
        <translation>The data file %1 is too large to be read.</translation>
    </message>
    <message>
        <source>%1: more samples than can be shown; only the first %2 were read.</source>
        <translation>%1: more samples than can be shown; only the first %2 were read.</translation>
    </message>
    <message>
        <source>%1: %2 lines are not samples and were left out.</source>
        <translation>%1: %2 lines are not samples and were left out.</translation>
    </message>
    <message>
        <source>%1: %2 values are not numbers and are shown as 0.</source>
        <translation>%1: %2 values are not numbers and are shown as 0.</translation>
    </message>
    <message>
        <source>%1: only %2 of the %3 samples the configuration file announces are there; %4 are missing.</source>
        <translation>%1: only %2 of the %3 samples the configuration file announces are there; %4 are missing.</translation>
    </message>
    <message>
        <source>%1: not an ordinary file, so it was not read; the recording is shown with the algorithm DFT and without DC parameters.</source>
        <translation>%1: not an ordinary file, so it was not read; the recording is shown with the algorithm DFT and without DC parameters.</translation>
    </message>
    <message>
        <source>%1 holds %2 of the %3 samples the configuration file announces; %4 are missing.</source>
        <translation>%1 holds %2 of the %3 samples the configuration file announces; %4 are missing.</translation>
    </message>
    <message>
        <source>%1... (%2 characters)</source>
        <translation>%1... (%2 characters)</translation>
    </message>
    <message>
        <source>%1: %2 lines are longer than %3 KiB and were cut (the first is line %4).</source>
        <translation>%1: %2 lines are longer than %3 KiB and were cut (the first is line %4).</translation>
    </message>
    <message>
        <source>The data file %1 cannot be read: %2</source>
        <translation>The data file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>%1 (%2 MB) is too large to open here: it holds about %3 samples of %4 channels, which need about %5 MiB of memory; %6 MiB are available.</source>
        <translation>%1 (%2 MB) is too large to open here: it holds about %3 samples of %4 channels, which need about %5 MiB of memory; %6 MiB are available.</translation>
    </message>
    <message>
        <source>The open was cancelled.</source>
        <translation>The open was cancelled.</translation>
    </message>
    <message>
        <source>%1 is too large to open here: the memory for more than %2 samples is not available.</source>
        <translation>%1 is too large to open here: the memory for more than %2 samples is not available.</translation>
    </message>
    <message>
        <source>%1 changed while it was read (another program may be writing it); what was read is shown.</source>
        <translation>%1 changed while it was read (another program may be writing it); what was read is shown.</translation>
    </message>
    <message>
        <source>The header file</source>
        <translation>The header file</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB; only its beginning was read.</source>
        <translation>%1 is larger than %2 MiB; only its beginning was read.</translation>
    </message>
    <message>
        <source>%1 is a recording in the single-file form (.cff), which is not read; open a recording of separate .cfg and .dat files.</source>
        <translation>%1 is a recording in the single-file form (.cff), which is not read; open a recording of separate .cfg and .dat files.</translation>
    </message>
    <message>
        <source>%1: the time multiplier &quot;%2&quot; is not a positive number; it is taken as 1.</source>
        <translation>%1: the time multiplier &quot;%2&quot; is not a positive number; it is taken as 1.</translation>
    </message>
    <message>
        <source>It is not an ordinary file (it may be a device or a pipe) and cannot be read.</source>
        <translation>It is not an ordinary file (it may be a device or a pipe) and cannot be read.</translation>
    </message>
    <message>
        <source>It is a recording in the single-file form (.cff), which is not read; open a recording of separate .cfg and .dat files.</source>
        <translation>It is a recording in the single-file form (.cff), which is not read; open a recording of separate .cfg and .dat files.</translation>
    </message>
    <message>
        <source>The configuration file cannot be opened.</source>
        <translation>The configuration file cannot be opened.</translation>
    </message>
</context>
<context>
    <name>ComtradeSettingsDialog</name>
    <message>
        <source>Comtrade Settings</source>
        <translation>Comtrade Settings</translation>
    </message>
    <message>
        <source>Drag to reorder values.</source>
        <translation>Drag to reorder values.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ComtradeSortChannelDialog</name>
    <message>
        <source>Reorder the channels</source>
        <translation>Reorder the channels</translation>
    </message>
    <message>
        <source>Drag to reorder channels.</source>
        <translation>Drag to reorder channels.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ComtradeWriter</name>
    <message>
        <source>%1 is a folder.</source>
        <translation>%1 is a folder.</translation>
    </message>
</context>
<context>
    <name>ConnectionDialog</name>
    <message>
        <source>New Connection</source>
        <translation>New Connection</translation>
    </message>
</context>
<context>
    <name>ConnectionWidget</name>
    <message>
        <source>New Connection</source>
        <translation>New Connection</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>Ethernet</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>Serial Port</translation>
    </message>
    <message>
        <source>Enter IP address</source>
        <translation>Enter IP address</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Connection Method</source>
        <translation>Connection Method</translation>
    </message>
    <message>
        <source>Baud Rate:</source>
        <translation>Baud Rate:</translation>
    </message>
    <message>
        <source>CPU:</source>
        <translation>CPU:</translation>
    </message>
    <message>
        <source>Main CPU</source>
        <translation>Main CPU</translation>
    </message>
    <message>
        <source>Panel CPU</source>
        <translation>Panel CPU</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Advanced Settings</translation>
    </message>
    <message>
        <source>CPU Number:</source>
        <translation>CPU Number:</translation>
    </message>
    <message>
        <source>Show/Hide Advanced Settings</source>
        <translation>Show/Hide Advanced Settings</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Connection Failed</source>
        <translation>Connection Failed</translation>
    </message>
    <message>
        <source>Please enter an IP address or use the Find button.</source>
        <translation>Please enter an IP address or use the Find button.</translation>
    </message>
    <message>
        <source>Please select a serial port.</source>
        <translation>Please select a serial port.</translation>
    </message>
    <message>
        <source>Connecting (%1s)</source>
        <translation>Connecting (%1s)</translation>
    </message>
    <message>
        <source>Connection Timeout</source>
        <translation>Connection Timeout</translation>
    </message>
    <message>
        <source>No response received, please check the connection.</source>
        <translation>No response received, please check the connection.</translation>
    </message>
    <message>
        <source>No response received. Please verify the connection and ensure the baud rate is correct.</source>
        <translation>No response received. Please verify the connection and ensure the baud rate is correct.</translation>
    </message>
    <message>
        <source>Port or device path</source>
        <translation>Port or device path</translation>
    </message>
</context>
<context>
    <name>ControlWordEditor</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>The number of control words does not match.</source>
        <translation>The number of control words does not match.</translation>
    </message>
    <message>
        <source>BO Control Word</source>
        <translation>BO Control Word</translation>
    </message>
    <message>
        <source>LED Control Word</source>
        <translation>LED Control Word</translation>
    </message>
    <message>
        <source>FUNC Control Word</source>
        <translation>FUNC Control Word</translation>
    </message>
    <message>
        <source>COMM Control Word</source>
        <translation>COMM Control Word</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Control Word</source>
        <translation>Control Word</translation>
    </message>
</context>
<context>
    <name>DFRViewWidget</name>
    <message>
        <source>DFR</source>
        <translation>DFR</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Not connected to the device yet. Please connect first.</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Uploading...</translation>
    </message>
    <message>
        <source>Fault Number</source>
        <translation>Fault Number</translation>
    </message>
    <message>
        <source>Fault Time</source>
        <translation>Fault Time</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>The recorded waveform data is invalid.</source>
        <translation>The recorded waveform data is invalid.</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>New Tab</source>
        <translation>New Tab</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Please open the recording or upload the recording.</source>
        <translation>Please open the recording or upload the recording.</translation>
    </message>
    <message>
        <source>cfg file (*.cfg)</source>
        <translation>cfg file (*.cfg)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Unable to save wave files.</source>
        <translation>Unable to save wave files.</translation>
    </message>
    <message>
        <source>Failed to load COMTRADE data.</source>
        <translation>Failed to load COMTRADE data.</translation>
    </message>
    <message>
        <source>The link to the device was lost. The fault record was not saved.</source>
        <translation>The link to the device was lost. The fault record was not saved.</translation>
    </message>
    <message>
        <source>Opening the recording...</source>
        <translation>Opening the recording...</translation>
    </message>
    <message>
        <source>the fault record list read</source>
        <translation>the fault record list read</translation>
    </message>
    <message>
        <source>the fault selection</source>
        <translation>the fault selection</translation>
    </message>
    <message>
        <source>the disturbance data request</source>
        <translation>the disturbance data request</translation>
    </message>
    <message>
        <source>the status channel transfer</source>
        <translation>the status channel transfer</translation>
    </message>
    <message>
        <source>the channel acknowledgement</source>
        <translation>the channel acknowledgement</translation>
    </message>
    <message>
        <source>the channel values read</source>
        <translation>the channel values read</translation>
    </message>
    <message>
        <source>the analog channel names read</source>
        <translation>the analog channel names read</translation>
    </message>
    <message>
        <source>the digital channel names read</source>
        <translation>the digital channel names read</translation>
    </message>
    <message>
        <source>the DC parameter group selection</source>
        <translation>the DC parameter group selection</translation>
    </message>
    <message>
        <source>the DC parameter values read</source>
        <translation>the DC parameter values read</translation>
    </message>
    <message>
        <source>The fault record was not saved.</source>
        <translation>The fault record was not saved.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>COMTRADE file (*.cfg *.cff)</source>
        <translation>COMTRADE file (*.cfg *.cff)</translation>
    </message>
</context>
<context>
    <name>DescRenameModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>New Name</translation>
    </message>
</context>
<context>
    <name>DeviceConfiguration</name>
    <message>
        <source>group 4 descriptions</source>
        <translation>group 4 descriptions</translation>
    </message>
    <message>
        <source>group 5 descriptions</source>
        <translation>group 5 descriptions</translation>
    </message>
    <message>
        <source>protection names</source>
        <translation>protection names</translation>
    </message>
    <message>
        <source>protection units</source>
        <translation>protection units</translation>
    </message>
    <message>
        <source>analogue names</source>
        <translation>analogue names</translation>
    </message>
    <message>
        <source>analogue factors</source>
        <translation>analogue factors</translation>
    </message>
    <message>
        <source>analogue units</source>
        <translation>analogue units</translation>
    </message>
    <message>
        <source>digital names</source>
        <translation>digital names</translation>
    </message>
    <message>
        <source>relay names</source>
        <translation>relay names</translation>
    </message>
    <message>
        <source>pulse names</source>
        <translation>pulse names</translation>
    </message>
    <message>
        <source>pulse factors</source>
        <translation>pulse factors</translation>
    </message>
    <message>
        <source>pulse units</source>
        <translation>pulse units</translation>
    </message>
    <message>
        <source>report names</source>
        <translation>report names</translation>
    </message>
    <message>
        <source>The workbook holds more cells than a device template can (%1 at most), so it was not loaded.</source>
        <translation>The workbook holds more cells than a device template can (%1 at most), so it was not loaded.</translation>
    </message>
</context>
<context>
    <name>DevicePage</name>
    <message>
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Not connected to the device yet. Please connect first.</translation>
    </message>
</context>
<context>
    <name>DeviceUpgradeWidget</name>
    <message>
        <source>Device Upgrade</source>
        <translation>Device Upgrade</translation>
    </message>
    <message>
        <source>Target CPU: %1</source>
        <translation>Target CPU: %1</translation>
    </message>
    <message>
        <source>Main CPU</source>
        <translation>Main CPU</translation>
    </message>
    <message>
        <source>Panel CPU</source>
        <translation>Panel CPU</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>Select File</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>File Name:</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>File Size:</translation>
    </message>
    <message>
        <source>Download Progress:</source>
        <translation>Download Progress:</translation>
    </message>
    <message>
        <source>Connection Test</source>
        <translation>Connection Test</translation>
    </message>
    <message>
        <source>Download Program</source>
        <translation>Download Program</translation>
    </message>
    <message>
        <source>Burn Program</source>
        <translation>Burn Program</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>File Information</translation>
    </message>
    <message>
        <source>Connection Timeout</source>
        <translation>Connection Timeout</translation>
    </message>
    <message>
        <source>Connection established successfully.</source>
        <translation>Connection established successfully.</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Device is online!</source>
        <translation>Device is online!</translation>
    </message>
    <message>
        <source>Received correctly!</source>
        <translation>Received correctly!</translation>
    </message>
    <message>
        <source>Invalid response!</source>
        <translation>Invalid response!</translation>
    </message>
    <message>
        <source>Download completed!</source>
        <translation>Download completed!</translation>
    </message>
    <message>
        <source>Start programming!</source>
        <translation>Start programming!</translation>
    </message>
    <message>
        <source>Sending end-of-transmission flag:</source>
        <translation>Sending end-of-transmission flag:</translation>
    </message>
    <message>
        <source> GB</source>
        <translation> GB</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source> KB</source>
        <translation> KB</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> bytes</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1064 is already in use.</source>
        <translation>Port listening error. Please check if port 1064 is already in use.</translation>
    </message>
    <message>
        <source>Failed to open the serial port. Please check if it is already in use.</source>
        <translation>Failed to open the serial port. Please check if it is already in use.</translation>
    </message>
    <message>
        <source>The device is not connected. Please connect the device first.</source>
        <translation>The device is not connected. Please connect the device first.</translation>
    </message>
    <message>
        <source>Invalid file</source>
        <translation>Invalid file</translation>
    </message>
    <message>
        <source>The selected SREC file is invalid.</source>
        <translation>The selected SREC file is invalid.</translation>
    </message>
    <message>
        <source>The device did not answer within %1 s. The download was stopped.</source>
        <translation>The device did not answer within %1 s. The download was stopped.</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>No answer</translation>
    </message>
    <message>
        <source>Invalid hex:</source>
        <translation>Invalid hex:</translation>
    </message>
    <message>
        <source>the end of the download</source>
        <translation>the end of the download</translation>
    </message>
    <message>
        <source>the programming command</source>
        <translation>the programming command</translation>
    </message>
    <message>
        <source>the firmware data packet</source>
        <translation>the firmware data packet</translation>
    </message>
    <message>
        <source>Programming may not have started: check the device before trying again.</source>
        <translation>Programming may not have started: check the device before trying again.</translation>
    </message>
    <message>
        <source>The download was stopped.</source>
        <translation>The download was stopped.</translation>
    </message>
</context>
<context>
    <name>ExclusiveCheckTableModel</name>
    <message>
        <source>This cell cannot be checked</source>
        <translation>This cell cannot be checked</translation>
    </message>
</context>
<context>
    <name>FaultRecordListDialog</name>
    <message>
        <source>DFR</source>
        <translation>DFR</translation>
    </message>
    <message>
        <source>Fault Number</source>
        <translation>Fault Number</translation>
    </message>
    <message>
        <source>Fault Time</source>
        <translation>Fault Time</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
</context>
<context>
    <name>FolderOpener</name>
    <message>
        <source>Folder Not Opened</source>
        <translation>Folder Not Opened</translation>
    </message>
    <message>
        <source>No file manager could open the folder. It is the folder:
%1</source>
        <translation>No file manager could open the folder. It is the folder:
%1</translation>
    </message>
</context>
<context>
    <name>FontSizeDialog</name>
    <message>
        <source>Font Size Settings</source>
        <translation>Font Size Settings</translation>
    </message>
    <message>
        <source>Select font size:</source>
        <translation>Please select font size:</translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation>Preview:</translation>
    </message>
    <message>
        <source>AaBbCc123456</source>
        <translation>AaBbCc123456</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Iec103AsduWidget</name>
    <message>
        <source>IEC 60870-5-103 ASDU Parser</source>
        <translation>IEC 60870-5-103 ASDU Parser</translation>
    </message>
    <message>
        <source>Parse</source>
        <translation>Parse</translation>
    </message>
    <message>
        <source>Enter ASDU in hex, e.g., 0A 81 09 01 FE F1 04 2A ...</source>
        <translation>Enter ASDU in hex, e.g., 0A 81 09 01 FE F1 04 2A ...</translation>
    </message>
    <message>
        <source>Parse Error</source>
        <translation>Parse Error</translation>
    </message>
    <message>
        <source>Failed to parse the ASDU. Please check the hex format and length.</source>
        <translation>Failed to parse the ASDU. Please check the hex format and length.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>LEDDelegate</name>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
</context>
<context>
    <name>LabelMakerDialog</name>
    <message>
        <source>Label Maker</source>
        <translation>Label Maker</translation>
    </message>
    <message>
        <source>Product Name:</source>
        <translation>Product Series:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Label %1:</source>
        <translation>Label %1:</translation>
    </message>
    <message>
        <source>Please enter at least one label.</source>
        <translation>Please enter at least one label.</translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>PDF Files (*.pdf)</translation>
    </message>
    <message>
        <source>PDF exported successfully:
%1

Do you want to print now?</source>
        <translation>PDF exported successfully:
%1

Do you want to print now?</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>Failed to export PDF.</source>
        <translation>Failed to export PDF.</translation>
    </message>
    <message>
        <source>Labels Not Opened</source>
        <translation>Labels Not Opened</translation>
    </message>
    <message>
        <source>No program for PDF files could open the labels. It is the file:
%1</source>
        <translation>No program for PDF files could open the labels. It is the file:
%1</translation>
    </message>
</context>
<context>
    <name>LogViewerWidget</name>
    <message>
        <source>Log Viewer</source>
        <translation>Log Viewer</translation>
    </message>
    <message>
        <source>Clear View</source>
        <translation>Clear View</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>Auto Scroll</translation>
    </message>
    <message>
        <source>Scroll to Top</source>
        <translation>Scroll to Top</translation>
    </message>
    <message>
        <source>Scroll to Bottom</source>
        <translation>Scroll to Bottom</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Pause Refresh</source>
        <translation>Pause Refresh</translation>
    </message>
    <message>
        <source>Resume Refresh</source>
        <translation>Resume Refresh</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Failed to open log file:
%1</source>
        <translation>Failed to open log file:
%1</translation>
    </message>
</context>
<context>
    <name>LogWidget</name>
    <message>
        <source>UDP Messages</source>
        <translation>UDP Messages</translation>
    </message>
    <message>
        <source>TCP Messages</source>
        <translation>TCP Messages</translation>
    </message>
    <message>
        <source>USB Messages</source>
        <translation>USB Messages</translation>
    </message>
    <message>
        <source>Log Viewer</source>
        <translation>Log Viewer</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>Auto Scroll</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Save Text</source>
        <translation>Save Text</translation>
    </message>
    <message>
        <source>Export HTML</source>
        <translation>Export HTML</translation>
    </message>
    <message>
        <source>Scroll to Top</source>
        <translation>Scroll to Top</translation>
    </message>
    <message>
        <source>Scroll to Bottom</source>
        <translation>Scroll to Bottom</translation>
    </message>
    <message>
        <source>Sent Only</source>
        <translation>Sent Only</translation>
    </message>
    <message>
        <source>Received Only</source>
        <translation>Received Only</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Parse</source>
        <translation>Parse</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Text Files (*.txt)</translation>
    </message>
    <message>
        <source>HTML Files (*.html)</source>
        <translation>HTML Files (*.html)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>The file was saved successfully. Do you want to open the folder containing the file?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Failed to save the file. Please check if the file is currently open or in use.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>TORV Online Debugging Software</source>
        <translation>TORV Online Debugging Software</translation>
    </message>
    <message>
        <source>%1 V%2</source>
        <translation>%1 V%2</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>New Connection</source>
        <translation>New Connection</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>SAMP INFO</source>
        <translation>SAMP INFO</translation>
    </message>
    <message>
        <source>LINKS</source>
        <translation>LINKS</translation>
    </message>
    <message>
        <source>PROT SET</source>
        <translation>PROT SET</translation>
    </message>
    <message>
        <source>BO TEST</source>
        <translation>BO TEST</translation>
    </message>
    <message>
        <source>BI DISPLAY</source>
        <translation>BI DISPLAY</translation>
    </message>
    <message>
        <source>RECORDS</source>
        <translation>RECORDS</translation>
    </message>
    <message>
        <source>DFR</source>
        <translation>DFR</translation>
    </message>
    <message>
        <source>UDP Messages</source>
        <translation>UDP Messages</translation>
    </message>
    <message>
        <source>TCP Messages</source>
        <translation>TCP Messages</translation>
    </message>
    <message>
        <source>USB Messages</source>
        <translation>USB Messages</translation>
    </message>
    <message>
        <source>ASDU Parser</source>
        <translation>ASDU Parser</translation>
    </message>
    <message>
        <source>Log Viewer</source>
        <translation>Log Viewer</translation>
    </message>
    <message>
        <source>Close Dock</source>
        <translation>Close Dock</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1048 is already in use.</source>
        <translation>Port listening error. Please check if port 1048 is already in use.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Reconnecting...</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>Device Model</translation>
    </message>
    <message>
        <source>Program Version</source>
        <translation>Program Version</translation>
    </message>
    <message>
        <source>Loading configurations...</source>
        <translation>Loading configurations...</translation>
    </message>
    <message>
        <source>The device is not connected. An automatic reconnection will be attempted. Do you want to continue?</source>
        <translation>The device is not connected. An automatic reconnection will be attempted. Do you want to continue?</translation>
    </message>
    <message>
        <source>Restarting...</source>
        <translation>Restarting...</translation>
    </message>
    <message>
        <source>Time synchronization successful</source>
        <translation>Time synchronization successful</translation>
    </message>
    <message>
        <source>Time Synchronization</source>
        <translation>Time Synchronization</translation>
    </message>
    <message>
        <source>Executing...</source>
        <translation>Executing...</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Reset operation successful</source>
        <translation>Reset operation successful</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>Operation Failed</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Factory Reset</translation>
    </message>
    <message>
        <source>Factory Reset operation successful</source>
        <translation>Factory Reset operation successful</translation>
    </message>
    <message>
        <source>Failed to open the serial port. Please check if it is already in use.</source>
        <translation>Failed to open the serial port. Please check if it is already in use.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Failed to open the Excel file. Please check if it is being used by another program.
File: %1</source>
        <translation>Failed to open the Excel file. Please check if it is being used by another program.
File: %1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Not connected to the device yet. Please connect first.</translation>
    </message>
    <message>
        <source>Device(&amp;D)</source>
        <translation>Device(&amp;D)</translation>
    </message>
    <message>
        <source>Close Connection</source>
        <translation>Close Connection</translation>
    </message>
    <message>
        <source>Tool(&amp;T)</source>
        <translation>Tool(&amp;T)</translation>
    </message>
    <message>
        <source>Label Maker</source>
        <translation>Label Maker</translation>
    </message>
    <message>
        <source>Device Upgrade</source>
        <translation>Device Upgrade</translation>
    </message>
    <message>
        <source>Restore Factory Settings</source>
        <translation>Restore Factory Settings</translation>
    </message>
    <message>
        <source>Communication(&amp;C)</source>
        <translation>Communication(&amp;C)</translation>
    </message>
    <message>
        <source>UDP</source>
        <translation>UDP</translation>
    </message>
    <message>
        <source>TCP</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Language(&amp;L)</source>
        <translation>Language(&amp;L)</translation>
    </message>
    <message>
        <source>Font(&amp;F)</source>
        <translation>Font(&amp;F)</translation>
    </message>
    <message>
        <source>Font Family</source>
        <translation>Font Family</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Font Size</translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation>Help(&amp;H)</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>View Log</source>
        <translation>View Log</translation>
    </message>
    <message>
        <source>Microsoft YaHei UI</source>
        <translation>Microsoft YaHei UI</translation>
    </message>
    <message>
        <source>SimSun</source>
        <translation>SimSun</translation>
    </message>
    <message>
        <source>Arial</source>
        <translation>Arial</translation>
    </message>
    <message>
        <source>Tahoma</source>
        <translation>Tahoma</translation>
    </message>
    <message>
        <source>Courier New</source>
        <translation>Courier New</translation>
    </message>
    <message>
        <source>Restart Required</source>
        <translation>Restart Required</translation>
    </message>
    <message>
        <source>The language settings will take effect after restart. Restart now?</source>
        <translation>The language settings will take effect after restart. Restart now?</translation>
    </message>
    <message>
        <source>The font settings will take effect after restart. Restart now?</source>
        <translation>The font settings will take effect after restart. Restart now?</translation>
    </message>
    <message>
        <source>The font size will take effect after restart. Restart now?</source>
        <translation>The font size will take effect after restart. Restart now?</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Manual file not found at: %1</source>
        <translation>Manual file not found at: %1</translation>
    </message>
    <message>
        <source>Identification</source>
        <translation>Identification</translation>
    </message>
    <message>
        <source>The device did not answer the identification request within %1 s. The connection has been closed; connect again to retry.</source>
        <translation>The device did not answer the identification request within %1 s. The connection has been closed; connect again to retry.</translation>
    </message>
    <message>
        <source>the identification request</source>
        <translation>the identification request</translation>
    </message>
    <message>
        <source>The connection has been closed; connect again to retry.</source>
        <translation>The connection has been closed; connect again to retry.</translation>
    </message>
    <message>
        <source>Configuration incomplete</source>
        <translation>Configuration incomplete</translation>
    </message>
    <message>
        <source>The device did not answer these reads of its configuration: %1.
Their names, units and factors come from the template workbook, or are missing where it has none.
Read the configuration again (Device &gt; Read Configuration) once the device answers.</source>
        <translation>The device did not answer these reads of its configuration: %1.
Their names, units and factors come from the template workbook, or are missing where it has none.
Read the configuration again (Device &gt; Read Configuration) once the device answers.</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>Read Again</source>
        <translation>Read Again</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>the reset</source>
        <translation>the reset</translation>
    </message>
    <message>
        <source>the factory reset</source>
        <translation>the factory reset</translation>
    </message>
    <message>
        <source>The device may have reset: check that it runs before trying again.</source>
        <translation>The device may have reset: check that it runs before trying again.</translation>
    </message>
    <message>
        <source>The device may have restored its factory settings: read its settings to see what it holds.</source>
        <translation>The device may have restored its factory settings: read its settings to see what it holds.</translation>
    </message>
    <message>
        <source>Read Configuration</source>
        <translation>Read Configuration</translation>
    </message>
    <message>
        <source>Manual Not Opened</source>
        <translation>Manual Not Opened</translation>
    </message>
    <message>
        <source>No program for PDF files could open the manual. It is the file:
%1</source>
        <translation>No program for PDF files could open the manual. It is the file:
%1</translation>
    </message>
</context>
<context>
    <name>NoAnswer</name>
    <message>
        <source>No answer</source>
        <translation>No answer</translation>
    </message>
    <message>
        <source>No answer to %1 within %2 s.</source>
        <translation>No answer to %1 within %2 s.</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Please enter the operation confirm code</source>
        <translation>Please enter the operation confirm code</translation>
    </message>
    <message>
        <source>The operation confirm code is 74</source>
        <translation>The operation confirm code is 74</translation>
    </message>
    <message>
        <source>The operation confirm code is %1</source>
        <translation>The operation confirm code is %1</translation>
    </message>
    <message>
        <source>Please enter the password</source>
        <translation>Please enter the password</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Code Verification</source>
        <translation>Code Verification</translation>
    </message>
    <message>
        <source>Incorrect code, please try again!</source>
        <translation>Incorrect code, please try again!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Enter Setting Group</source>
        <translation>Enter Setting Group</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Group:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>RMS</source>
        <translation>RMS</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>Instant Value</source>
        <translation>Instant Value</translation>
    </message>
    <message>
        <source>1st Harmonic</source>
        <translation>1st Harmonic</translation>
    </message>
    <message>
        <source>2nd Harmonic</source>
        <translation>2nd Harmonic</translation>
    </message>
    <message>
        <source>3rd Harmonic</source>
        <translation>3rd Harmonic</translation>
    </message>
    <message>
        <source>4th Harmonic</source>
        <translation>4th Harmonic</translation>
    </message>
    <message>
        <source>5th Harmonic</source>
        <translation>5th Harmonic</translation>
    </message>
    <message>
        <source>6th Harmonic</source>
        <translation>6th Harmonic</translation>
    </message>
    <message>
        <source>7th Harmonic</source>
        <translation>7th Harmonic</translation>
    </message>
    <message>
        <source>8th Harmonic</source>
        <translation>8th Harmonic</translation>
    </message>
    <message>
        <source>9th Harmonic</source>
        <translation>9th Harmonic</translation>
    </message>
    <message>
        <source>Raw Value</source>
        <translation>Raw Value</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Unsupported Format</source>
        <translation>Unsupported Format</translation>
    </message>
    <message>
        <source>Only PNG and JPG supported.</source>
        <translation>Only PNG and JPG supported.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Failed to save the file. Please check if the file is currently open or in use.</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>The file was saved successfully. Do you want to open the folder containing the file?</translation>
    </message>
    <message>
        <source>The image is too large to be made: the recording has too many rows for one picture.</source>
        <translation>The image is too large to be made: the recording has too many rows for one picture.</translation>
    </message>
</context>
<context>
    <name>RecordingLoader</name>
    <message>
        <source>%1 cannot be shown: the memory it needs is not available.</source>
        <translation>%1 cannot be shown: the memory it needs is not available.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: preparing it for the viewer needs about %2 MiB of memory, which is not available.</source>
        <translation>%1 cannot be shown: preparing it for the viewer needs about %2 MiB of memory, which is not available.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: preparing it for the viewer needs about %2 MiB of memory; %3 MiB are available.</source>
        <translation>%1 cannot be shown: preparing it for the viewer needs about %2 MiB of memory; %3 MiB are available.</translation>
    </message>
</context>
<context>
    <name>ReorderListDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ReportGroupModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Absolute Time</source>
        <translation>Absolute Time</translation>
    </message>
    <message>
        <source>Relative Time</source>
        <translation>Relative Time</translation>
    </message>
    <message>
        <source>Action Value</source>
        <translation>Trip value</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase</translation>
    </message>
</context>
<context>
    <name>ReportViewWidget</name>
    <message>
        <source>RECORDS</source>
        <translation>RECORDS</translation>
    </message>
    <message>
        <source>TRIP RPT</source>
        <translation>TRIP RPT</translation>
    </message>
    <message>
        <source>SUPERV RPT</source>
        <translation>SUPERV RPT</translation>
    </message>
    <message>
        <source>SOE RPT</source>
        <translation>SOE RPT</translation>
    </message>
    <message>
        <source>OPR RCD</source>
        <translation>OPR RCD</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Not connected to the device yet. Please connect first.</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Uploading...</translation>
    </message>
    <message>
        <source>There is no data on the current page</source>
        <translation>There is no data on the current page</translation>
    </message>
    <message>
        <source>CLR RPT</source>
        <translation>CLR RPT</translation>
    </message>
    <message>
        <source>Do you want to clear all category event reports? (including trip report, supervising report, SOE report, operation record)</source>
        <translation>Do you want to clear all category event reports? (including trip report, supervising report, SOE report, operation record)</translation>
    </message>
    <message>
        <source>Clearing...</source>
        <translation>Clearing...</translation>
    </message>
    <message>
        <source>Clear Successful.</source>
        <translation>Clear Successful.</translation>
    </message>
    <message>
        <source>Clear Failed.</source>
        <translation>Clear Failed.</translation>
    </message>
    <message>
        <source>Occurred</source>
        <translation>Occurred</translation>
    </message>
    <message>
        <source>Disappeared</source>
        <translation>Disappeared</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Save Excel File</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel Files (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>The file was saved successfully. Do you want to open the folder containing the file?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Failed to save the file. Please check if the file is currently open or in use.</translation>
    </message>
    <message>
        <source>The device may have cleared its reports: upload them to see what it holds.</source>
        <translation>The device may have cleared its reports: upload them to see what it holds.</translation>
    </message>
    <message>
        <source>the clear of all reports</source>
        <translation>the clear of all reports</translation>
    </message>
    <message>
        <source>The table is empty because no answer came, not because the device has no reports on this page.</source>
        <translation>The table is empty because no answer came, not because the device has no reports on this page.</translation>
    </message>
    <message>
        <source>the report page selection</source>
        <translation>the report page selection</translation>
    </message>
    <message>
        <source>the report read</source>
        <translation>the report read</translation>
    </message>
</context>
<context>
    <name>SettingHexEdit</name>
    <message>
        <source>A control word takes up to %1 hex digits (0-9, A-F). Enter a value in %2.</source>
        <translation>A control word takes up to %1 hex digits (0-9, A-F). Enter a value in %2.</translation>
    </message>
</context>
<context>
    <name>SettingItemDelegate</name>
    <message>
        <source>&quot;%1&quot; is not a number. Enter a number in %2.</source>
        <translation>&quot;%1&quot; is not a number. Enter a number in %2.</translation>
    </message>
</context>
<context>
    <name>SettingViewWidget</name>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Control Word</source>
        <translation>Control Word</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Active Group:</source>
        <translation>Active Group:</translation>
    </message>
    <message>
        <source>Upload Active Group</source>
        <translation>Upload Active Group</translation>
    </message>
    <message>
        <source>Switch Active Group</source>
        <translation>Switch Active Group</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Group:</translation>
    </message>
    <message>
        <source>BI Control Word</source>
        <translation>BI Control Word</translation>
    </message>
    <message>
        <source>BO Control Word</source>
        <translation>BO Control Word</translation>
    </message>
    <message>
        <source>LED Control Word</source>
        <translation>LED Control Word</translation>
    </message>
    <message>
        <source>FUNC Control Word</source>
        <translation>FUNC Control Word</translation>
    </message>
    <message>
        <source>COMM Control Word</source>
        <translation>COMM Control Word</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>New Value</source>
        <translation>New Value</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Precision</source>
        <translation>Precision</translation>
    </message>
    <message>
        <source>Value Range</source>
        <translation>Value Range</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Uploading...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>Restarting...</source>
        <translation>Restarting...</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Not connected to the device yet. Please connect first.</translation>
    </message>
    <message>
        <source>Upload successful</source>
        <translation>Upload successful</translation>
    </message>
    <message>
        <source>Upload Successful</source>
        <translation>Upload Successful</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>There are invalid new settings in the table. Please re-enter.</source>
        <translation>There are invalid new settings in the table. Please re-enter.</translation>
    </message>
    <message>
        <source>Download successful</source>
        <translation>Download successful</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>Failed to switch the active group, which has not been set before.</source>
        <translation>Failed to switch the active group, which has not been set before.</translation>
    </message>
    <message>
        <source>Switch active group successful</source>
        <translation>Switch active group successful</translation>
    </message>
    <message>
        <source>The number of control words does not match.</source>
        <translation>The number of control words does not match.</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>The new settings have been modified. Please download them before saving.</source>
        <translation>The new settings have been modified. Please download them before saving.</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Save Excel File</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel Files (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>The file was saved successfully. Do you want to open the folder containing the file?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Failed to save the file. Please check if the file is currently open or in use.</translation>
    </message>
    <message>
        <source>Open Excel File</source>
        <translation>Open Excel File</translation>
    </message>
    <message>
        <source>Failed to open the file. Please check if the file is currently open or in use.</source>
        <translation>Failed to open the file. Please check if the file is currently open or in use.</translation>
    </message>
    <message>
        <source>Setting names do not match.</source>
        <translation>Setting names do not match.</translation>
    </message>
    <message>
        <source>Open success.</source>
        <translation>Open success.</translation>
    </message>
    <message>
        <source>The table holds %1 settings; at most 255 can be written in one frame.</source>
        <translation>The table holds %1 settings; at most 255 can be written in one frame.</translation>
    </message>
    <message>
        <source>Setting %1 has the entry number %2; only entries up to 255 can be written.</source>
        <translation>Setting %1 has the entry number %2; only entries up to 255 can be written.</translation>
    </message>
    <message>
        <source>The new value of %1 is not a number.</source>
        <translation>The new value of %1 is not a number.</translation>
    </message>
    <message>
        <source>The device reported a value width of %1 bytes; only 1 to 4 bytes can be written.</source>
        <translation>The device reported a value width of %1 bytes; only 1 to 4 bytes can be written.</translation>
    </message>
    <message>
        <source>The new value of %1 does not fit in the %2 bytes the device takes.</source>
        <translation>The new value of %1 does not fit in the %2 bytes the device takes.</translation>
    </message>
    <message>
        <source>This table belongs to setting group %1, but a download can write only to groups 0 to %2. Nothing was sent.</source>
        <translation>This table belongs to setting group %1, but a download can write only to groups 0 to %2. Nothing was sent.</translation>
    </message>
    <message>
        <source>the setting group selection</source>
        <translation>the setting group selection</translation>
    </message>
    <message>
        <source>the setting names read</source>
        <translation>the setting names read</translation>
    </message>
    <message>
        <source>the setting units read</source>
        <translation>the setting units read</translation>
    </message>
    <message>
        <source>the setting precisions read</source>
        <translation>the setting precisions read</translation>
    </message>
    <message>
        <source>the setting ranges read</source>
        <translation>the setting ranges read</translation>
    </message>
    <message>
        <source>the setting values read</source>
        <translation>the setting values read</translation>
    </message>
    <message>
        <source>the setting check</source>
        <translation>the setting check</translation>
    </message>
    <message>
        <source>the setting execute</source>
        <translation>the setting execute</translation>
    </message>
    <message>
        <source>the active group read</source>
        <translation>the active group read</translation>
    </message>
    <message>
        <source>the active group switch</source>
        <translation>the active group switch</translation>
    </message>
    <message>
        <source>The settings were not read; the table stays empty.</source>
        <translation>The settings were not read; the table stays empty.</translation>
    </message>
    <message>
        <source>Nothing was written; the edits stay in the table for another attempt.</source>
        <translation>Nothing was written; the edits stay in the table for another attempt.</translation>
    </message>
    <message>
        <source>The device may have taken the settings: upload them to see what it holds.</source>
        <translation>The device may have taken the settings: upload them to see what it holds.</translation>
    </message>
    <message>
        <source>The active group was not read.</source>
        <translation>The active group was not read.</translation>
    </message>
    <message>
        <source>The device may have switched the group: upload the active group to see which it uses.</source>
        <translation>The device may have switched the group: upload the active group to see which it uses.</translation>
    </message>
    <message>
        <source>Open success. Red values, which the device would refuse: %1. Download stops until they are corrected.</source>
        <translation>Open success. Red values, which the device would refuse: %1. Download stops until they are corrected.</translation>
    </message>
    <message>
        <source>1 changed value has not been downloaded. Discard it and upload the settings from the device?</source>
        <translation>1 changed value has not been downloaded. Discard it and upload the settings from the device?</translation>
    </message>
    <message>
        <source>%1 changed values have not been downloaded. Discard them and upload the settings from the device?</source>
        <translation>%1 changed values have not been downloaded. Discard them and upload the settings from the device?</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>The table holds no settings to download: upload them first. Nothing was sent.</source>
        <translation>The table holds no settings to download: upload them first. Nothing was sent.</translation>
    </message>
    <message>
        <source>Opening the workbook...</source>
        <translation>Opening the workbook...</translation>
    </message>
    <message>
        <source>The workbook holds more cells than a setting workbook can (%1 at most), so it was not opened.</source>
        <translation>The workbook holds more cells than a setting workbook can (%1 at most), so it was not opened.</translation>
    </message>
</context>
<context>
    <name>SettingsGroupModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>New Value</source>
        <translation>New Value</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Precision</source>
        <translation>Precision</translation>
    </message>
    <message>
        <source>Value Range</source>
        <translation>Value Range</translation>
    </message>
    <message>
        <source>The device cannot hold %1. The nearest value it can hold is %2.</source>
        <translation>The device cannot hold %1. The nearest value it can hold is %2.</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>PROT SET</source>
        <translation>PROT SET</translation>
    </message>
    <message>
        <source>DEV SET</source>
        <translation>DEV SET</translation>
    </message>
    <message>
        <source>SYS SET</source>
        <translation>SYS SET</translation>
    </message>
    <message>
        <source>LED SET</source>
        <translation>LED SET</translation>
    </message>
    <message>
        <source>FACTORY</source>
        <translation>FACTORY</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SrecFile</name>
    <message>
        <source>the record does not start with an upper-case &apos;S&apos;</source>
        <translation>the record does not start with an upper-case &apos;S&apos;</translation>
    </message>
    <message>
        <source>the record type is not a digit</source>
        <translation>the record type is not a digit</translation>
    </message>
    <message>
        <source>character %1 is not a hex digit</source>
        <translation>character %1 is not a hex digit</translation>
    </message>
    <message>
        <source>odd number of hex digits</source>
        <translation>odd number of hex digits</translation>
    </message>
    <message>
        <source>the record is too short</source>
        <translation>the record is too short</translation>
    </message>
    <message>
        <source>the count says %1 bytes, the record holds %2</source>
        <translation>the count says %1 bytes, the record holds %2</translation>
    </message>
    <message>
        <source>checksum %1 should be %2</source>
        <translation>checksum %1 should be %2</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>The file cannot be read: %1</source>
        <translation>The file cannot be read: %1</translation>
    </message>
    <message>
        <source>more than %1 records; the line count is 16 bits</source>
        <translation>more than %1 records; the line count is 16 bits</translation>
    </message>
    <message>
        <source>The file holds no records.</source>
        <translation>The file holds no records.</translation>
    </message>
    <message>
        <source>the line is longer than any record (%1 characters at most)</source>
        <translation>the line is longer than any record (%1 characters at most)</translation>
    </message>
</context>
<context>
    <name>StatusGroupModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Operate</source>
        <translation>Operate</translation>
    </message>
</context>
<context>
    <name>TableExportDialog</name>
    <message>
        <source>Save Excel File</source>
        <translation>Save Excel File</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel Files (*.xlsx)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>The file was saved successfully. Do you want to open the folder containing the file?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Failed to save the file. Please check if the file is currently open or in use.</translation>
    </message>
</context>
<context>
    <name>UdpDeviceFinderWidget</name>
    <message>
        <source>Device Discovery Tool</source>
        <translation>Device Discovery Tool</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>Device Information</translation>
    </message>
    <message>
        <source>Waiting for device information...</source>
        <translation>Waiting for device information...</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>Device Model</translation>
    </message>
    <message>
        <source>Program Version</source>
        <translation>Program Version</translation>
    </message>
    <message>
        <source>Sending UDP broadcast, waiting for devices to connect...</source>
        <translation>Sending UDP broadcast, waiting for devices to connect...</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1048 is already in use.</source>
        <translation>Port listening error. Please check if port 1048 is already in use.</translation>
    </message>
    <message>
        <source>Finding devices... %1 s remaining</source>
        <translation>Finding devices... %1 s remaining</translation>
    </message>
    <message>
        <source>Device search stopped.</source>
        <translation>Device search stopped.</translation>
    </message>
    <message>
        <source>Closing the window will stop searching for devices. Do you want to continue?</source>
        <translation>Closing the window will stop searching for devices. Do you want to continue?</translation>
    </message>
</context>
<context>
    <name>ViewerLibrary</name>
    <message>
        <source>it is no viewer library</source>
        <translation>it is no viewer library</translation>
    </message>
    <message>
        <source>Recordings cannot be shown: the library %1 did not load (%2).</source>
        <translation>Recordings cannot be shown: the library %1 did not load (%2).</translation>
    </message>
</context>
<context>
    <name>WorkbookLibrary</name>
    <message>
        <source>it is no workbook library</source>
        <translation>it is no workbook library</translation>
    </message>
    <message>
        <source>Workbooks cannot be written or read: the library %1 did not load (%2).</source>
        <translation>Workbooks cannot be written or read: the library %1 did not load (%2).</translation>
    </message>
</context>
<context>
    <name>YaBanViewWidget</name>
    <message>
        <source>LINKS</source>
        <translation>LINKS</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Uploading...</translation>
    </message>
    <message>
        <source>Executing...</source>
        <translation>Executing...</translation>
    </message>
    <message>
        <source>LINK MODIFY OK</source>
        <translation>LINK MODIFY OK</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>Operation Failed</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Not connected to the device yet. Please connect first.</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Save Excel File</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel Files (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>The file was saved successfully. Do you want to open the folder containing the file?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Failed to save the file. Please check if the file is currently open or in use.</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>The soft straps were not read; the table stays empty.</source>
        <translation>The soft straps were not read; the table stays empty.</translation>
    </message>
    <message>
        <source>The device may have switched the strap: the table is read again when it answers.</source>
        <translation>The device may have switched the strap: the table is read again when it answers.</translation>
    </message>
    <message>
        <source>the soft-strap names read</source>
        <translation>the soft-strap names read</translation>
    </message>
    <message>
        <source>the soft-strap values read</source>
        <translation>the soft-strap values read</translation>
    </message>
    <message>
        <source>the soft-strap switch</source>
        <translation>the soft-strap switch</translation>
    </message>
</context>
</TS>
